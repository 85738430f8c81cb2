#pragma once

#include "frame/slotCommands.h"

#include <wx/string.h>

class wxWindow;

// The slot commands' questions as the window asks them: modal message
// dialogs with a safe default for Enter and Escape, the file dialogs in the
// saves folder, and the restore list.
class WindowQuestions : public SlotQuestions
{
public:
    // `parent` must outlive the questions.
    WindowQuestions(wxWindow& parent, const wxString& savesFolder);

    UnsavedWork askAboutUnsavedWork(const std::filesystem::path& file) override;
    bool askReloadDiscards(const std::filesystem::path& file) override;
    bool askReplaceFile(const std::filesystem::path& file,
                        const std::filesystem::path& backups) override;
    bool askReplaceChangedFile(const std::filesystem::path& file,
                               const std::filesystem::path& backups) override;
    bool askRestoreIntoSlot(const std::filesystem::path& backup,
                            const std::filesystem::path& slot) override;
    std::optional<std::string> askFileToLoad() override;
    std::optional<std::string> askFileToSaveTo() override;
    std::optional<std::filesystem::path>
    askBackupToRestore(const wxString& slotName, std::vector<RestoreChoice> choices) override;

private:
    wxWindow& parent;
    wxString savesFolder;
};
