#pragma once
// The files of one workstation: its program folder with the MEMORY table, and the information base
// (the container of the six shared tables) that it opens shared with the other workstations.
#include "infobase/transactions/data_session.h"
#include "infobase/connection/database.h"
#include "infobase/connection/opening_wait.h"
#include "infobase/connection/presence.h"
#include "infobase/tables/table.h"

#include <map>
#include <memory>

namespace zev {

class InfoBase {
public:
    explicit InfoBase(DataSession& session);
    ~InfoBase();
    InfoBase(const InfoBase&) = delete;
    InfoBase& operator=(const InfoBase&) = delete;

    DataSession& session() { return m_session; }

    // Opens MEMORY in the program folder (slot 1), making the folder, its MEMORY row, cache/, imago/
    // and the layouts first when they are missing.
    DbResult openProgramFolder(const QString& programFolder);
    const QString& programFolder() const { return m_programFolder; }
    Database* memoryDatabase() { return m_memoryDb.get(); }
    Table* memory() { return m_memory.get(); }
    void closeMemory();
    // MEMORY.ibpath without surrounding blanks, or the program folder when it is empty.
    QString infoPathFromMemory() const;

    // Whether an opening may make a new information base. Only a workstation's very first start (the base in
    // its program folder), `zev-admin init` and a choice confirmed in the workstation settings create one:
    // every other opening finds the folder and its container or fails, so that a network folder that is not
    // mounted, or a mistyped one, never becomes a new empty base that users then fill.
    enum class Opening { Existing, Create };
    // Opens the container shared and takes this workstation's place among its users. With Create, a missing
    // folder and container are made, with their tables and the one gmemory row.
    DbResult openContainer(const InfoBaseLocation& where, Opening opening = Opening::Existing);
    DbResult openContainer(const QString& infoFolder, Opening opening = Opening::Existing) {
        return openContainer(InfoBaseLocation::parse(infoFolder), opening);
    }
    // Whether the folder holds the container file of an information base.
    static bool containerExists(const InfoBaseLocation& where);
    static bool containerExists(const QString& infoFolder) { return containerExists(InfoBaseLocation::parse(infoFolder)); }
    // What kind of information base a workstation setting names, in the office's words: a folder, or a server
    // (with its target, which holds no password); a server target that is refused says why.
    static QString describe(const QString& infoPath);
    // Whether the information base the setting names can be had now: for a server, the connection is made and
    // asked for the base; a folder answers success here (a missing base is offered to be made elsewhere).
    // The result's text says, in the office's words, why it cannot.
    static DbResult probe(const QString& infoPath);
    // Makes a new information base in a folder that holds none; refused when it holds one already.
    static DbResult createContainer(const InfoBaseLocation& where);
    static DbResult createContainer(const QString& infoFolder) { return createContainer(InfoBaseLocation::parse(infoFolder)); }
    // How an opening waits while another workstation holds the base alone, and for how long at most;
    // nullptr sleeps. The wait must outlive this object or be set back to nullptr.
    static constexpr int kOpeningPatienceMs = 15000;
    void setOpeningWait(OpeningWait* wait, int patienceMs = kOpeningPatienceMs);
    const QString& infoFolder() const { return m_infoFolder; }
    // The base's location as it was read when the container was opened.
    const InfoBaseLocation& location() const { return m_location; }
    Database* container() { return m_container.get(); }
    PresenceLock* presence() { return m_presence.get(); }
    // Closes the container; with `keepPresence` this workstation keeps its lock on the base (shared or
    // exclusive), as the repair needs while it replaces the file.
    void closeContainer(bool keepPresence = false);
    // Takes the base of `infoFolder` for this workstation alone, without opening it; false when another
    // workstation has it open. One lock object per base and process: the system's locks belong to the process.
    bool holdAlone(const InfoBaseLocation& where);
    bool holdAlone(const QString& infoFolder) { return holdAlone(InfoBaseLocation::parse(infoFolder)); }
    bool containerOpen() const { return m_container != nullptr; }
    // The user whose changes this workstation stores from now on, for the change history (empty before a login).
    void setChangeUser(const QString& user);
    // This workstation as the change history names it.
    QString workstationName() const;

    // The shared table in its slot, opened on first use; nullptr when it cannot be opened.
    Table* open(const QString& tableName);
    Table* table(const QString& tableName) const;
    void closeTable(const QString& tableName);
    void closeTables();
    // Names of the tables open now, in slot order.
    QStringList openTableNames() const;
    // A second, independent cursor on a shared table (for lists and prints that must not move the slot's row).
    std::unique_ptr<Table> openCursor(const QString& tableName);

    // The table slots: 1 MEMORY, 2 users, 3 gmemory, 5 category, 6 contatto, 7 cagenda, 8 classify.
    static int slotOf(const QString& tableName);
    static QStringList slotOrder();

private:
    DbResult createProgramFolder(const QString& folder);

    DataSession& m_session;
    QString m_programFolder;
    QString m_infoFolder;
    InfoBaseLocation m_location;
    std::unique_ptr<Database> m_memoryDb;
    std::unique_ptr<Table> m_memory;
    std::unique_ptr<Database> m_container;
    std::unique_ptr<PresenceLock> m_presence;
    std::map<int, std::unique_ptr<Table>> m_slots;
    QString m_changeUser;
    OpeningWait* m_openingWait = nullptr;
    int m_openingPatienceMs = kOpeningPatienceMs;
};

// Creates the tables of an information base that lack them and its one gmemory row.
DbResult prepareContainer(Database& db);
// The refusal of a base written by a newer program (schema `version`).
DbResult newerSchema(const Database& db, int version);
// Creates MEMORY and its one row when missing.
DbResult prepareMemory(Database& db);

} // namespace zev
