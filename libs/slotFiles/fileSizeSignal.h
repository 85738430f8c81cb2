#pragma once

// Under a file-size limit (ulimit -f, or a quota set that way) a write past
// the limit sends SIGXFSZ, whose default action ends the whole program: the
// editor would vanish with its unapplied edits and leave a temporary file.
// Ignored, the write fails with EFBIG instead, which a save reports with the
// system's reason. Every program that saves slot files calls this once at
// start, before any save.
void ignoreFileSizeSignal();
