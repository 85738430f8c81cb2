#include "frame/openSlot.h"

#include "gameSave/gameSaving.h"
#include "pages/bagBonusesInterface.h"
#include "pages/gameObjectsInterface.h"
#include "pages/headersInterface.h"

#include <exception>
#include <utility>

OpenSlot::OpenSlot(GameSlotData& record, HeaderInterface& headerPage,
                   GameObjectsInterface& gameObjectsPage, BagBonusesInterface& bagBonusesPage,
                   std::filesystem::path backupsFolder)
    : slot(record), headerPage(headerPage), gameObjectsPage(gameObjectsPage),
      bagBonusesPage(bagBonusesPage), backups(std::move(backupsFolder))
{
    openedFile.rememberSlot(recordBytes());
}

void OpenSlot::change(const std::function<void(GameSlotData& record)>& step)
{
    step(slot);
    if (onChanged)
    {
        onChanged();
    }
}

std::string OpenSlot::recordBytes() const
{
    try
    {
        return gameSaving::encodeSlot(slot);
    }
    catch (const std::exception& error)
    {
        // A slot the writer refuses cannot equal a file; the text keeps it
        // apart from any real content.
        return std::string("\n(unwritable slot: ") + error.what() + ")";
    }
}

bool OpenSlot::anyFieldEdited() const
{
    return headerPage.anyEdited() || gameObjectsPage.anyEdited() || bagBonusesPage.anyEdited();
}

bool OpenSlot::modified() const
{
    return openedFile.slotDiffers(recordBytes()) || anyFieldEdited();
}

std::vector<std::string> OpenSlot::editedFieldLabels() const
{
    std::vector<std::string> labels;
    for (const std::vector<std::string>& page :
         {headerPage.editedLabels(), gameObjectsPage.editedLabels(), bagBonusesPage.editedLabels()})
    {
        labels.insert(labels.end(), page.begin(), page.end());
    }
    return labels;
}

void OpenSlot::fieldsApplied(bool whole)
{
    if (whole)
    {
        headerPage.rememberAllShown();
        gameObjectsPage.rememberAllShown();
        bagBonusesPage.rememberAllShown();
        return;
    }
    // A failed apply stored, in runAssignations' order, every field before the
    // first one that does not read (or the first row a short page lacks).
    const auto rememberStored = [](auto& page, const StoredRows& stored)
    {
        for (std::size_t row = 0; row < stored.count; ++row)
        {
            page.rememberShown(row);
        }
        return stored.complete;
    };
    if (rememberStored(headerPage, headerPage.storedRows()) &&
        rememberStored(gameObjectsPage, gameObjectsPage.storedRows()))
    {
        rememberStored(bagBonusesPage, bagBonusesPage.storedRows(slot));
    }
}

void OpenSlot::cameFrom(const std::filesystem::path& path)
{
    openedFile.remember(path, recordBytes());
}
