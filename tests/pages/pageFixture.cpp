/*
 * Sets up each page test: SetUp shows an 1100 by 500 frame holding an empty notebook, and TearDown
 * destroys it. makeTexts writes lines to a new file in the temporary folder and loads them as a
 * TextsBlocks that the fixture keeps alive. textOf and typeInto convert between narrow strings and
 * the fields' wide text.
 */
#include "pageFixture.h"

#include "support/wideNarrow.h"

#include <fstream>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

void PageFixture::SetUp()
{
    frame =
        new wxFrame(nullptr, wxID_ANY, "pages under test", wxDefaultPosition, wxSize(1100, 500));
    notebook = new wxNotebook(frame, wxID_ANY);
    frame->Show();
}

void PageFixture::TearDown()
{
    frame->Destroy();
    // Destroy only queues the frame; pending deletions happen here, not at idle time.
    wxTheApp->ProcessPendingEvents();
}

const TextsBlocks& PageFixture::makeTexts(const std::vector<std::string>& lines)
{
    // Naming the file after the number of blocks already made gives each call its own file:
    // texts0.txt, then texts1.txt, and so on.
    const std::filesystem::path file = folder / ("texts" + std::to_string(texts.size()) + ".txt");
    {
        // The stream lives only in this block, so the file is closed and flushed before
        // TextsBlocks reads it.
        std::ofstream out(file);
        for (const std::string& line : lines)
        {
            out << line << '\n';
        }
    }
    // Blocks are held through unique_ptr, so the references handed to pages stay valid as the
    // vector grows.
    texts.push_back(std::make_unique<TextsBlocks>(unusedLog, file, lines.size()));
    const TextsBlocks& block = *texts.back();
    EXPECT_TRUE(static_cast<bool>(block)) << "texts file " << file << " not loaded";
    EXPECT_EQ(block.size(), lines.size());
    return block;
}

const TextsBlocks& PageFixture::makeTexts(std::size_t count)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i)
    {
        lines.push_back("label " + std::to_string(i));
    }
    return makeTexts(lines);
}

std::string textOf(const wxTextCtrl* textCtrl)
{
    return toNarrow(textCtrl->GetValue());
}

void typeInto(wxTextCtrl* textCtrl, const std::string& text)
{
    // ChangeValue sets the text without sending a text-changed event.
    textCtrl->ChangeValue(toWide(text));
}
