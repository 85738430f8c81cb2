/*
 * Gives every menu-bar title and menu item a keyboard mnemonic on the GTK widgets, while the
 * toolkit's own labels stay as they were made. giveMnemonics walks the bar's titles and,
 * recursively, each menu's items, collecting one group's GTK widgets and labels side by side.
 * withMnemonics then picks a letter for each label: it first reserves the letters that labels
 * already mark with '&', and keyed then tries word starts, then any letter or digit. showOn writes
 * only the changed labels onto their widgets, turned into GTK's underscore form by
 * gtkMnemonicLabel.
 */
#include "frame/menuMnemonics.h"

#include <wx/menu.h>

#include <gtk/gtk.h>

#include <cstddef>
#include <set>

namespace
{
// Tries `at` in `label`: its character becomes the mnemonic when it is a
// letter or digit no label has taken.
bool takeAt(wxString& label, std::size_t at, std::set<wxUniChar>& taken)
{
    // The key is kept in lower case, so 'L' and 'l' count as one letter; the alphanumeric test
    // still looks at the character as written.
    const wxUniChar key = wxTolower(label[at]);
    if (!wxIsalnum(label[at]) || taken.count(key) != 0)
    {
        return false;
    }
    taken.insert(key);
    // The '&' goes in front of the chosen character; callers return at once, so the shifted
    // indexes are never used again.
    label.insert(at, "&");
    return true;
}

wxString keyed(const wxString& label, std::set<wxUniChar>& taken)
{
    // `text` is everything before the first tab and `shortcut` the rest, tab included; with no
    // tab, `shortcut` is empty.
    wxString text = label.BeforeFirst('\t');
    const wxString shortcut = label.Mid(text.length());
    // A plain '&' is written "&&" and stays one.
    for (std::size_t at = 0; at < text.length(); ++at)
    {
        // In "Load game save" the first pass tries 'L', then 'g', then 's', taking the first one
        // that is free.
        const bool startsWord = at == 0 || text[at - 1] == ' ';
        if (startsWord && takeAt(text, at, taken))
        {
            return text + shortcut;
        }
        // A '&' is never taken, and the character after it is skipped, so an "&&" pair is passed
        // over as one literal ampersand.
        if (text[at] == '&')
        {
            ++at;
        }
    }
    for (std::size_t at = 0; at < text.length(); ++at)
    {
        if (takeAt(text, at, taken))
        {
            return text + shortcut;
        }
        if (text[at] == '&')
        {
            ++at;
        }
    }
    // When every letter and digit is already taken, the label comes back unchanged, with no
    // mnemonic.
    return label;
}

// Sets the mnemonics withMnemonics gives `labels` on `widgets`, the GTK menu
// items that show them, where the toolkit's label has none of its own.
void showOn(const std::vector<GtkWidget*>& widgets, const std::vector<wxString>& labels)
{
    const std::vector<wxString> withKeys = withMnemonics(labels);
    for (std::size_t index = 0; index < widgets.size(); ++index)
    {
        // Rows whose label withMnemonics left alone are not touched, so a label that carries its
        // own '&' keeps what the toolkit set; only the text before the tab is handed to GTK.
        if (widgets[index] != nullptr && withKeys[index] != labels[index])
        {
            GtkMenuItem* item = GTK_MENU_ITEM(widgets[index]);
            gtk_menu_item_set_use_underline(item, TRUE);
            gtk_menu_item_set_label(item,
                                    gtkMnemonicLabel(withKeys[index].BeforeFirst('\t')).utf8_str());
        }
    }
}

void giveMenuMnemonics(wxMenu* menu)
{
    std::vector<GtkWidget*> widgets;
    std::vector<wxString> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSeparator())
        {
            // Separators have no label and take no letter.
            continue;
        }
        widgets.push_back(item->GetMenuItem());
        labels.push_back(item->GetItemLabel());
        if (item->IsSubMenu())
        {
            // A submenu is its own group, so its letters are chosen apart from those of the menu
            // that holds it.
            giveMenuMnemonics(item->GetSubMenu());
        }
    }
    showOn(widgets, labels);
}
} // namespace

wxUniChar mnemonicOf(const wxString& label)
{
    // A trailing '&' has nothing after it, so the scan stops one short; "&&" is skipped as a
    // literal: "Save &&Quit" gives 0, "&Compare" gives 'c'.
    for (std::size_t at = 0; at + 1 < label.length(); ++at)
    {
        if (label[at] == '&')
        {
            if (label[at + 1] != '&')
            {
                return wxTolower(label[at + 1]);
            }
            ++at;
        }
    }
    return 0;
}

std::vector<wxString> withMnemonics(const std::vector<wxString>& labels)
{
    // Every existing mnemonic is reserved before any new one is picked, so an earlier label cannot
    // take a letter that a later label already owns.
    std::set<wxUniChar> taken;
    for (const wxString& label : labels)
    {
        const wxUniChar own = mnemonicOf(label.BeforeFirst('\t'));
        if (own != 0)
        {
            taken.insert(own);
        }
    }
    std::vector<wxString> withKeys;
    withKeys.reserve(labels.size());
    for (const wxString& label : labels)
    {
        withKeys.push_back(mnemonicOf(label.BeforeFirst('\t')) != 0 ? label : keyed(label, taken));
    }
    return withKeys;
}

void giveMnemonics(wxMenuBar* bar)
{
    std::vector<GtkWidget*> titles;
    std::vector<wxString> labels;
    for (std::size_t index = 0; index < bar->GetMenuCount(); ++index)
    {
        wxMenu* menu = bar->GetMenu(index);
        // m_owner is the GTK widget of the menu's title on the bar.
        titles.push_back(menu->m_owner);
        labels.push_back(bar->GetMenuLabel(index));
        giveMenuMnemonics(menu);
    }
    showOn(titles, labels);
}

wxString gtkMnemonicLabel(const wxString& label)
{
    wxString gtk;
    for (std::size_t at = 0; at < label.length(); ++at)
    {
        if (label[at] == '_')
        {
            gtk += "__";
        }
        else if (label[at] == '&' && at + 1 < label.length() && label[at + 1] == '&')
        {
            gtk += '&';
            ++at;
        }
        else
        {
            // A single '&' becomes GTK's '_', and an '_' is doubled, so "A_B &Save" turns into
            // "A__B _Save".
            gtk += label[at] == '&' ? wxUniChar('_') : label[at];
        }
    }
    return gtk;
}
