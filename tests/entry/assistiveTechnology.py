"""What a screen reader learns of a field's verdict, read over AT-SPI from
the running editor: a field is named by its label (its own name, and the
label's relations); a field that cannot be read has the "invalid entry"
state, its words as accessible description and an icon named "Error"; a value
the game does not use has its words and an icon named "Warning", never the
invalid state; a field that reads again has none of these. The state change is also
announced, as screen readers wait for that event rather than poll.

The outcome of a command reaches a screen reader too: the status line under
the log is a status bar whose name is the outcome, and each new outcome is
announced, after a refused save and after the game wrote the open slot. The
log pane is named. A question is announced by its title and described by its
message."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi, GLib

EDITOR, SOURCE_DIR = sys.argv[1], sys.argv[2]
failures = []


def wait_for(what, condition, seconds=20):
    """Runs the accessibility events until `condition()` holds; fails after
    `seconds` with `what`."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        context.iteration(False)
        time.sleep(0.02)
    failures.append("timed out waiting for " + what)
    return None


def editor_application(process):
    def find():
        if process.poll() is not None:
            failures.append("the editor ended with status %d" % process.returncode)
            return "gone"
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == process.pid:
                return application
        return None

    found = wait_for("the editor on the accessibility bus", find)
    return None if found == "gone" else found


def field_labelled(application, label_text):
    """The field named by its label: the label points to the field and the
    field back to the label, the relations a screen reader names it by."""
    labels = pyatspi.findAllDescendants(
        application, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name == label_text)
    if len(labels) != 1:
        failures.append("%d labels '%s'" % (len(labels), label_text))
        return None
    label = labels[0]
    targets = [relation.getTarget(0) for relation in label.getRelationSet()
               if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR]
    if len(targets) != 1 or targets[0].getRole() != pyatspi.ROLE_TEXT:
        failures.append("the label '%s' labels %r" % (label_text, targets))
        return None
    field = targets[0]
    labelledBy = [relation.getTarget(0) for relation in field.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    if labelledBy != [label]:
        failures.append("the field of '%s' is labelled by %r" % (label_text, labelledBy))
    if field.name != label_text:
        failures.append("the field of '%s' is named %r" % (label_text, field.name))
    return field


def seen(field):
    icons = [child.name for child in field if child is not None and child.getRole() == pyatspi.ROLE_ICON]
    return (field.getState().contains(pyatspi.STATE_INVALID_ENTRY), field.description, icons)


def main():
    with tempfile.TemporaryDirectory() as home:
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_DATA_HOME=os.path.join(home, "data"))
        slot = os.path.join(home, "gameInProgress.save")
        shutil.copyfile(os.path.join(SOURCE_DIR, "data", "samples", "gameInProgress.save"), slot)
        process = subprocess.Popen([EDITOR, slot], cwd=SOURCE_DIR, env=environment,
                                   stdout=subprocess.DEVNULL)
        try:
            run(process, slot)
        finally:
            process.kill()
            process.wait()
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


def run(process, slot):
    application = editor_application(process)
    if application is None:
        return
    announced = []
    listener = Atspi.EventListener.new(
        lambda event: announced.append((event.source, event.detail1)))
    listener.register("object:state-changed:invalid-entry")

    skill = field_labelled(application, "Skill level")
    if skill is None:
        return
    cases = [
        ("seven", (True, "Cannot be read: not a whole number\nChecking reports: stoul",
                   ["Error"])),
        ("3", (False, "3 is not a value the game uses\nthe game uses 0 easy, 1 medium, 2 hard",
               ["Warning"])),
        ("", (True, "Cannot be read: empty: type a number\nChecking reports: wxTextCtrl of is empty.",
              ["Error"])),
        ("1", (False, "", [])),
    ]
    for text, expected in cases:
        skill.queryEditableText().setTextContents(text)
        if wait_for("'%s' shown as %r" % (text, expected), lambda: seen(skill) == expected) is None:
            failures.append("'%s': seen %r" % (text, seen(skill)))
    # Into and out of the invalid state twice: four announcements, in order.
    wait_for("the invalid-entry announcements", lambda: len(announced) >= 4, seconds=5)
    values = [value for source, value in announced if source == skill]
    if values != [1, 0, 1, 0]:
        failures.append("invalid-entry announcements for the field: %r" % values)
    listener.deregister("object:state-changed:invalid-entry")
    tell_outcomes(application, slot)


def one(application, what, predicate):
    found = pyatspi.findAllDescendants(application, predicate)
    if len(found) != 1:
        failures.append("%d %s" % (len(found), what))
        return None
    return found[0]


def tell_outcomes(application, slot):
    status = one(application, "status bars", lambda a: a.getRole() == pyatspi.ROLE_STATUS_BAR)
    logs = pyatspi.findAllDescendants(
        application, lambda a: a.getRole() == pyatspi.ROLE_TEXT and a.name == "Log")
    if len(logs) != 1:
        failures.append("%d text panes named 'Log'" % len(logs))
    coins = field_labelled(application, "Coins")
    save = one(application, "menu items 'Save'",
               lambda a: a.getRole() == pyatspi.ROLE_MENU_ITEM and a.name == "Save")
    if status is None or coins is None or save is None:
        return
    announcements = []
    listener = Atspi.EventListener.new(lambda event: announcements.append(event.any_data))
    listener.register("object:announcement")

    # The command of Ctrl+S, with a field that does not read.
    coins.queryEditableText().setTextContents("seven")
    save.queryAction().doAction(0)
    refused = "Not saved: Coins cannot be read"
    wait_for("the refused save announced", lambda: refused in announcements)
    if status.name != refused:
        failures.append("the status bar reads %r after the refused save" % status.name)

    # The game writes the open slot as a new file renamed over it.
    staged = slot + ".new"
    shutil.copyfile(os.path.join(SOURCE_DIR, "data", "samples", "newGame.save"), staged)
    os.rename(staged, slot)
    written = "The game wrote gameInProgress.save; its version is kept"
    wait_for("the game's write announced", lambda: written in announcements)
    if status.name != written:
        failures.append("the status bar reads %r after the game's write" % status.name)
    listener.deregister("object:announcement")
    ask_before_reloading(application)


def ask_before_reloading(application):
    """Reloading with edits asks first: the question is an alert named by its
    title and described by its message, not named by its kind."""
    reload = wait_for("the changed-file bar's Reload button", lambda: first(
        application, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "Reload"))
    if reload is None:
        return
    # Clicked, not pressed by the button's action: the action would run the
    # question's own event loop inside the accessibility call, and the editor
    # could not answer this test until the question closed.
    click(reload)
    title = "Reload and discard your edits?"
    alert = wait_for("the question '%s'" % title, lambda: first(
        application, lambda a: a.getRole() == pyatspi.ROLE_ALERT))
    if alert is None:
        return
    if alert.name != title:
        failures.append("the question is named %r" % alert.name)
    if not alert.description.startswith("Reload 'gameInProgress.save' as it is now on disk?\n\n"
                                        "Reloading discards the changes"):
        failures.append("the question is described as %r" % alert.description)
    keep = first(alert, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "Keep my edits")
    if keep is None:
        failures.append("the question has no button 'Keep my edits'")
        return
    click(keep)
    wait_for("the question answered", lambda: first(
        application, lambda a: a.getRole() == pyatspi.ROLE_ALERT) is None
        and "answered")


def click(button):
    box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], check=True)


def first(root, predicate):
    return pyatspi.findDescendant(root, predicate)


if __name__ == "__main__":
    sys.exit(main())
