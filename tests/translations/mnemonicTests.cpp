// The mnemonics of every window in every language the editor ships, read
// from the desktop's own widgets: within one menu, the menu bar, the
// changed-file bar or a dialog no two share a letter, every item and button
// has one, and no label shows a literal '&'.
#include "app/translations.h"
#include "fileBytes.h"
#include "frame/compareWindow.h"
#include "frame/menuMnemonics.h"
#include "frame/restoreBackupDialog.h"
#include "frameFixture.h"
#include "gameSave/gameSaving.h"
#include "support/wideNarrow.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
// A label as a widget shows it, with its mnemonic in the toolkit's form.
struct Shown
{
    std::string what;
    wxString label;
    // Buttons and items must have a mnemonic; a label may lack one.
    bool needsMnemonic = true;
};

// GTK's form ("_Save", "__" a plain '_') into the toolkit's ("&Save"); a
// plain '&' GTK shows becomes "&&" so that it reads as shown, not as a key.
wxString fromGtk(const char* text, bool underline)
{
    wxString label;
    const wxString gtk = wxString::FromUTF8(text != nullptr ? text : "");
    for (std::size_t at = 0; at < gtk.length(); ++at)
    {
        if (gtk[at] == '&')
        {
            label += "&&";
        }
        else if (underline && gtk[at] == '_' && at + 1 < gtk.length())
        {
            label += gtk[at + 1] == '_' ? wxString("_") : "&" + wxString(gtk[at + 1]);
            ++at;
        }
        else
        {
            label += gtk[at];
        }
    }
    return label;
}

// The first label inside `widget` (itself, the label of a button or of a
// menu item, a stock button's label among its image and text); null for none.
GtkLabel* labelInside(GtkWidget* widget)
{
    if (GTK_IS_LABEL(widget))
    {
        return GTK_LABEL(widget);
    }
    GtkLabel* found = nullptr;
    if (GTK_IS_CONTAINER(widget))
    {
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data)
            {
                auto* first = static_cast<GtkLabel**>(data);
                if (*first == nullptr)
                {
                    *first = labelInside(child);
                }
            },
            &found);
    }
    return found;
}

// What `widget` (a button, menu item or label) shows.
Shown shownBy(GtkWidget* widget, bool needsMnemonic = true)
{
    GtkLabel* label = labelInside(widget);
    if (label == nullptr)
    {
        ADD_FAILURE() << "no label in a " << G_OBJECT_TYPE_NAME(widget);
        return {};
    }
    const wxString text =
        fromGtk(gtk_label_get_label(label), gtk_label_get_use_underline(label) != FALSE);
    return {text.utf8_string(), text, needsMnemonic};
}

// The radio buttons under `widget`.
void collectRadioButtons(GtkWidget* widget, std::vector<GtkWidget*>& buttons)
{
    if (GTK_IS_RADIO_BUTTON(widget))
    {
        buttons.push_back(widget);
    }
    else if (GTK_IS_CONTAINER(widget))
    {
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data)
            { collectRadioButtons(child, *static_cast<std::vector<GtkWidget*>*>(data)); },
            &buttons);
    }
}

// Fails on a group in which a label that needs a mnemonic has none, two
// labels share one, or a label shows a literal '&'.
void expectMnemonicsApart(const std::string& group, const std::vector<Shown>& labels)
{
    std::map<wxUniChar, std::string> taken;
    for (const Shown& shown : labels)
    {
        SCOPED_TRACE(group + ": '" + shown.what + "', label " +
                     std::to_string(&shown - labels.data() + 1));
        EXPECT_EQ(shown.label.Find("&&"), wxNOT_FOUND) << "a literal '&' is shown";
        const wxUniChar key = mnemonicOf(shown.label);
        if (key == 0)
        {
            EXPECT_FALSE(shown.needsMnemonic) << "no mnemonic";
            continue;
        }
        const auto [clash, fresh] = taken.emplace(key, shown.what);
        EXPECT_TRUE(fresh) << "its mnemonic is " << clash->second << "'s too";
    }
}

void expectMenuMnemonics(const std::string& name, wxMenu* menu)
{
    std::vector<Shown> items;
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSeparator())
        {
            continue;
        }
        items.push_back(shownBy(item->GetMenuItem()));
        if (item->IsSubMenu())
        {
            expectMenuMnemonics(item->GetItemLabelText().utf8_string(), item->GetSubMenu());
        }
    }
    expectMnemonicsApart("menu " + name, items);
}

// The labels of a dialog's buttons, check boxes, radio items and labels.
std::vector<Shown> dialogLabels(wxWindow* dialog)
{
    std::vector<Shown> labels;
    for (wxWindow* child : dialog->GetChildren())
    {
        if (dynamic_cast<wxRadioBox*>(child) != nullptr)
        {
            std::vector<GtkWidget*> radios;
            collectRadioButtons(child->GetHandle(), radios);
            EXPECT_FALSE(radios.empty()) << "a radio box without buttons";
            for (GtkWidget* radio : radios)
            {
                labels.push_back(shownBy(radio));
            }
        }
        else if (dynamic_cast<wxButton*>(child) != nullptr ||
                 dynamic_cast<wxCheckBox*>(child) != nullptr)
        {
            labels.push_back(shownBy(child->GetHandle()));
        }
        else if (dynamic_cast<wxStaticText*>(child) != nullptr)
        {
            labels.push_back(shownBy(child->GetHandle(), false));
        }
    }
    return labels;
}

class Mnemonics : public FrameTest
{
protected:
    // Each language opens its own window (openIn).
    void SetUp() override {}
    void TearDown() override { close(); }

    // The editor's window in the language of `locale`, from the build tree's
    // catalogs and the language's texts files.
    void openIn(const char* locale)
    {
        setenv("LC_ALL", locale, 1);
        startTranslations({BUILD_LOCALE_DIR});
        FrameTest::SetUp();
    }
    void close()
    {
        FrameTest::TearDown();
        frame = nullptr;
        wxTranslations::Set(nullptr);
        if (previousLocale)
        {
            setenv("LC_ALL", previousLocale->c_str(), 1);
        }
        else
        {
            unsetenv("LC_ALL");
        }
    }

    std::optional<std::string> previousLocale =
        std::getenv("LC_ALL") != nullptr ? std::optional<std::string>(std::getenv("LC_ALL"))
                                         : std::nullopt;
};
} // namespace

TEST_F(Mnemonics, AreApartInEveryMenuBarAndDialogOfEveryLanguage)
{
    for (const char* locale : {"C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"})
    {
        SCOPED_TRACE(locale);
        openIn(locale);
        ASSERT_NE(frame, nullptr);

        wxMenuBar* bar = frame->GetMenuBar();
        // The language's catalog is in use: its words are not the English ones.
        EXPECT_EQ(bar->GetMenuLabelText(0) == "Saves", std::string(locale) == "C.UTF-8");
        std::vector<Shown> titles;
        for (std::size_t index = 0; index < bar->GetMenuCount(); ++index)
        {
            titles.push_back(shownBy(bar->GetMenu(index)->m_owner));
            expectMenuMnemonics(bar->GetMenuLabelText(index).utf8_string(), bar->GetMenu(index));
        }
        expectMnemonicsApart("the menu bar", titles);

        // The changed-file bar with its buttons: the open slot rewritten by
        // another program, found when the window comes back.
        const std::filesystem::path slot = copySample("gameInProgress.save");
        frame->commands.load(slot.string());
        GameSlotData other;
        other.objectValue3 = 4242;
        writeBytes(slot, gameSaving::encodeSlot(other));
        wxActivateEvent activated(wxEVT_ACTIVATE, true, frame->GetId());
        activated.SetEventObject(frame);
        frame->ProcessWindowEvent(activated);
        ASSERT_TRUE(frame->changedFileBar()->IsShown());
        GtkWidget* changedBar = frame->changedFileBar()->GetHandle();
        ASSERT_TRUE(GTK_IS_INFO_BAR(changedBar));
        std::vector<Shown> buttons;
        GList* children = gtk_container_get_children(
            GTK_CONTAINER(gtk_info_bar_get_action_area(GTK_INFO_BAR(changedBar))));
        for (GList* child = children; child != nullptr; child = child->next)
        {
            buttons.push_back(shownBy(GTK_WIDGET(child->data)));
        }
        g_list_free(children);
        EXPECT_EQ(buttons.size(), 2u);
        expectMnemonicsApart("the changed-file bar", buttons);

        frame->views.openCompareWindow();
        CompareWindow* compare = frame->views.openedCompareWindow();
        ASSERT_NE(compare, nullptr);
        expectMnemonicsApart("the compare window", dialogLabels(compare));
        compare->Destroy();

        auto* restore = new RestoreBackupDialog(frame, "gameInProgress.save",
                                                {{slot, "2026-01-01 10:00 +0000", "Save", "none"}});
        expectMnemonicsApart("the restore list", dialogLabels(restore));
        restore->Destroy();
        close();
    }
}
