#include "infobase/infobase.h"

#include "infobase/error_monitor.h"
#include "infobase/tables/key_columns.h"
#include "infobase/connection/paths.h"
#include "infobase/connection/server_target.h"
#include "infobase/tables/schema.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zev {

InfoBase::InfoBase(DataSession& session) : m_session(session) {}

InfoBase::~InfoBase() {
    closeContainer();
    closeMemory();
}

int InfoBase::slotOf(const QString& tableName) {
    static const std::map<QString, int> slotNumbers{{QStringLiteral("memory"), 1},   {tables::users, 2},
                                              {tables::gmemory, 3},  {tables::category, 5},
                                              {tables::contatto, 6}, {tables::cagenda, 7},
                                              {tables::classify, 8}};
    auto it = slotNumbers.find(tableName.toLower());
    return it == slotNumbers.end() ? 0 : it->second;
}

QStringList InfoBase::slotOrder() {
    return {tables::users,    tables::gmemory, tables::category,
            tables::contatto, tables::cagenda, tables::classify};
}

DbResult prepareMemory(Database& db) {
    DbResult r = db.ensureTable(schema::memory());
    if (!r) return r;
    if (db.scalar(QStringLiteral("SELECT count(*) FROM \"MEMORY\" WHERE deleted = 0")).toInt() > 0) return r;
    // A new workstation: the information base in the program folder, the working year this year.
    return db.exec(QStringLiteral("INSERT INTO \"MEMORY\" (wsname, gsanno, valuta) VALUES (1, ?, 1)"),
                   {QDate::currentDate().year()});
}

namespace {

// Whether a file begins as every SQLite database file does.
bool looksLikeSqlite(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace

DbResult newerSchema(const Database& db, int version) {
    return DbResult::error(QStringLiteral("La Base Informativa %1 è di una versione più recente del programma (schema %2, "
                                          "programma %3): aggiornare il programma.")
                               .arg(db.path())
                               .arg(version)
                               .arg(schema::kSchemaVersion),
                           errors::NewerSchema);
}

DbResult prepareContainer(Database& db) {
    // A container of the current schema version with all its tables needs no look at its columns.
    QList<const TableDef*> tables = schema::sharedTables();
    tables << &schema::loginFailures() << &schema::commitMarks();
    // Every table there, with all its indexes (a rebuild cut short may have left a table without them).
    const auto complete = [&db, &tables] {
        return std::all_of(tables.begin(), tables.end(), [&db](const TableDef* t) {
            return db.tableExists(t->name) && db.indexCount(t->name) >= db.dialect().createIndexes(*t).size();
        });
    };
    const auto hasSettingsRow = [&db] {
        return db.scalar(QStringLiteral("SELECT count(*) FROM gmemory WHERE deleted = 0")).toInt() > 0;
    };
    // A newer program may have changed what the rows mean: this one neither writes to it nor brings it "up to date".
    if (const int version = db.schemaVersion(); version > schema::kSchemaVersion) return newerSchema(db, version);
    if (db.schemaVersion() == schema::kSchemaVersion && complete() && hasSettingsRow()) return DbResult::success();
    // Made or brought up to date in one write transaction, so that two workstations opening an old
    // container at the same moment do not both change it.
    DbResult r = db.beginWrite();
    for (int attempt = 0; !r && r.kind == DbResult::Kind::Busy && attempt < 20; ++attempt) r = db.beginWrite();
    if (!r) return r;
    const int version = db.schemaVersion();
    const bool existed = db.tableExists(schema::contatto().name);
    for (const TableDef* t : tables)
        if (r) r = db.ensureTable(*t);
    // Key columns added by this version are empty in the rows of an older one: they are made now.
    if (r && existed && version < schema::kSchemaVersion)
        for (const TableDef* t : tables)
            if (r) r = recomputeKeys(db, *t);
    if (r && version < schema::kSchemaVersion) r = db.setSchemaVersion(schema::kSchemaVersion);
    if (r && !hasSettingsRow()) r = db.exec(QStringLiteral("INSERT INTO gmemory (orga) VALUES ('')"));
    if (!r) {
        db.rollbackWrite();
        return r;
    }
    return db.commitWrite();
}

DbResult InfoBase::createProgramFolder(const QString& folder) {
    QDir dir;
    for (const QString& sub : {QString(), QStringLiteral("cache"), QStringLiteral("imago"), QStringLiteral("layouts")}) {
        if (!dir.mkpath(folder + sub))
            return DbResult::error(QStringLiteral("cannot create the folder %1%2").arg(folder, sub), 1105);
    }
    // The default pictures travel inside the program; a workstation may change its own copies. The layouts are the
    // printing's, which furnishes them when the program starts.
    for (const QString& sub : {QStringLiteral("imago")}) {
        QDirIterator it(QStringLiteral(":/zev/") + sub, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = folder + sub + source.mid(QStringLiteral(":/zev/").size() + sub.size());
            if (QFile::exists(target)) continue;
            dir.mkpath(QFileInfo(target).absolutePath());
            if (QFile::copy(source, target)) QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
    return DbResult::success();
}

DbResult InfoBase::openProgramFolder(const QString& programFolder) {
    closeMemory();
    m_programFolder = paths::folder(programFolder);
    DbResult r = createProgramFolder(m_programFolder);
    if (!r) return r;
    m_memoryDb = Database::openSqlite(paths::memoryFile(m_programFolder), {}, &r);
    if (!m_memoryDb) return r;
    // The workstation's own record is no part of what a user edits: its commits are stored at once.
    m_memoryDb->setOutsideTransactions(true);
    r = prepareMemory(*m_memoryDb);
    if (!r) {
        m_memoryDb.reset();
        return r;
    }
    m_memory = std::make_unique<Table>(m_session, *m_memoryDb, schema::memory());
    m_memory->first();
    return DbResult::success();
}

void InfoBase::closeMemory() {
    m_memory.reset();
    m_memoryDb.reset();
}

QString InfoBase::infoPathFromMemory() const {
    const QString path = m_memory ? m_memory->text(fields::memory::ibpath).trimmed() : QString();
    return path.isEmpty() ? m_programFolder : paths::folder(path);
}

bool InfoBase::containerExists(const InfoBaseLocation& where) {
    // A server is asked when it is opened: whether it holds a base is its answer, not a file's.
    if (where.isPostgreSql()) return true;
    return !where.isEmpty() && QFileInfo(where.baseFile()).isFile();
}

DbResult InfoBase::createContainer(const InfoBaseLocation& where) {
    if (where.isPostgreSql()) {
        // Only an empty database becomes an information base: one that holds tables belongs to someone.
        DbResult r;
        auto db = Database::openServer(where.text(), {}, &r);
        if (!db) return r;
        const qint64 tables = db->scalar(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c JOIN "
                                                        "pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE "
                                                        "n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'm')"),
                                         {}, &r)
                                  .toLongLong();
        if (!r) return r;
        if (tables > 0)
            return DbResult::error(QStringLiteral("il database %1 contiene già %2 tabelle: si crea una Base Informativa "
                                                  "solo in un database vuoto")
                                       .arg(where.display())
                                       .arg(tables),
                                   1)
                .saying(QStringLiteral("il database contiene già %1 tabelle: una Base Informativa si crea solo in un "
                                       "database vuoto.")
                            .arg(tables));
        db.reset();
        DataSession session;
        InfoBase infoBase(session);
        return infoBase.openContainer(where, Opening::Create);
    }
    if (containerExists(where))
        return DbResult::error(QStringLiteral("the folder %1 holds an information base already").arg(where.text()), 1)
            .saying(QStringLiteral("la cartella contiene già una Base Informativa."));
    DataSession session;
    InfoBase infoBase(session);
    return infoBase.openContainer(where, Opening::Create);
}

QString InfoBase::describe(const QString& infoPath) {
    const InfoBaseLocation where = InfoBaseLocation::parse(infoPath);
    if (where.isFolder())
        return where.isEmpty() ? QStringLiteral("Base Informativa nella cartella di programma")
                               : QStringLiteral("Base Informativa in una cartella condivisa");
    if (!where.valid()) return where.error();
    const ServerTarget& target = where.server();
    return QStringLiteral("Base Informativa sul server PostgreSQL %1").arg(target.display());
}

DbResult InfoBase::probe(const QString& infoPath) {
    const InfoBaseLocation where = InfoBaseLocation::parse(infoPath);
    if (where.isFolder()) return DbResult::success();
    if (!where.valid()) return DbResult::withReason(where.error());
    const ServerTarget& target = where.server();
    DbResult r;
    auto db = Database::open(where, {}, &r);
    if (!db) {
        r.text = QStringLiteral("Server %1 non raggiungibile o accesso rifiutato:\r%2").arg(target.display(), r.text);
        // What the user reads: the server and the backend's own words, or else the reason by the kind of the failure,
        // worded above the store (the driver's words are in text).
        if (!r.detail.isEmpty())
            r.detail = QStringLiteral("Server %1 non raggiungibile o accesso rifiutato:\r%2").arg(target.display(), r.detail);
        return r;
    }
    if (!db->tableExists(schema::contatto().name))
        return DbResult::withReason(QStringLiteral("Il database %1 non contiene una Base Informativa:\rcrearla con "
                                                   "zev-admin init --server.")
                                        .arg(target.display()));
    return DbResult::success();
}

void InfoBase::setOpeningWait(OpeningWait* wait, int patienceMs) {
    m_openingWait = wait;
    m_openingPatienceMs = patienceMs;
}

DbResult InfoBase::openContainer(const InfoBaseLocation& where, Opening opening) {
    closeContainer();
    m_location = where;
    m_infoFolder = m_location.text();
    const bool create = opening == Opening::Create;
    const bool server = m_location.isPostgreSql();
    // Checked before anything is written there: not even the presence file goes into a folder without a base.
    if (!server && !create && !containerExists(m_location)) {
        const bool there = QDir(m_infoFolder).exists();
        return DbResult::error(there ? QStringLiteral("the folder %1 holds no information base").arg(m_infoFolder)
                                     : QStringLiteral("the folder of the information base %1 does not exist").arg(m_infoFolder),
                               1)
            .saying(there ? QStringLiteral("la cartella non contiene una Base Informativa.")
                          : QStringLiteral("la cartella della Base Informativa non esiste o non è raggiungibile."));
    }
    // An empty container is a base that lost its contents, not a base that was never made.
    if (!server && !create && QFileInfo(m_location.baseFile()).size() == 0)
        return DbResult::damaged(QStringLiteral("the file %1 is empty").arg(m_location.baseFile()))
            .saying(QStringLiteral("il file della Base Informativa è vuoto."));
    if (!server && create && !QDir(m_infoFolder).exists() && !QDir().mkpath(m_infoFolder))
        return DbResult::error(QStringLiteral("cannot create the folder of the information base %1").arg(m_infoFolder), 1)
            .saying(QStringLiteral("la cartella della Base Informativa non si può creare (percorso errato, cartella di "
                                   "rete scollegata o di sola lettura)."));
    if (!m_presence || m_presence->path() != m_location.presenceFile())
        m_presence = PresenceLock::forLocation(m_location);
    // A rebuild on another workstation holds the base alone for a few seconds: wait for it, in short tries.
    // A folder that cannot be written or reached is no reason to wait: it says so at once.
    bool placed = m_presence->state() != PresenceLock::State::None;
    SleepingWait sleeping;
    OpeningWait& wait = m_openingWait ? *m_openingWait : sleeping;
    QElapsedTimer waited;
    waited.start();
    bool paused = false;
    while (!placed && !(placed = m_presence->lockShared()) && waited.elapsed() < m_openingPatienceMs) {
        if (m_presence->refusal() != PresenceLock::Refusal::InUse) break;
        wait.pause(200);
        paused = true;
    }
    if (paused) wait.done();
    if (!placed) {
        const PresenceLock::Refusal why = m_presence->refusal();
        const QString text = m_presence->errorText();
        const QString reason = m_presence->reason();
        m_presence.reset();
        const QString shown = m_location.display();
        if (why == PresenceLock::Refusal::ReadOnly)
            return DbResult::readOnly(QStringLiteral("the information base %1 is read-only: %2").arg(shown, text)).saying(reason);
        if (why == PresenceLock::Refusal::CannotOpen)
            return DbResult::cannotOpen(QStringLiteral("the information base %1 cannot be reached: %2").arg(shown, text))
                .saying(reason);
        return DbResult::busy(QStringLiteral("the information base %1 is being rebuilt by another workstation: %2")
                                  .arg(shown, text));
    }
    Database::Options options;
    options.create = create;
    DbResult r;
    m_container = Database::open(m_location, options, &r);
    if (!m_container) {
        m_presence.reset();
        // Whatever the driver says about a container that is not a database file at all, it is damage.
        if (!server && !create && r.kind == DbResult::Kind::Error &&
            !looksLikeSqlite(m_location.baseFile()))
            return DbResult::damaged(r.text, r.nativeCode ? r.nativeCode : 26);
        return r;
    }
    // A server that dropped the connection and took it back lost this workstation's presence with it.
    if (server)
        m_container->setOnReconnect([this] {
            if (m_presence) m_presence->renew();
        });
    // An empty file, or another program's database under the same name, is not made into a new base either.
    const QList<const TableDef*> tables = schema::sharedTables();
    if (!create && std::none_of(tables.begin(), tables.end(),
                                [this](const TableDef* t) { return m_container->tableExists(t->name); })) {
        closeContainer();
        if (!server)
            return DbResult::damaged(QStringLiteral("the file %1 holds no table of an information base")
                                         .arg(m_location.baseFile()));
        return DbResult::error(
            QStringLiteral("il database %1 non contiene una Base Informativa (crearla con zev-admin init --server)")
                .arg(m_location.display()),
            1)
            .saying(QStringLiteral("il database non contiene una Base Informativa (crearla con zev-admin init --server)."));
    }
    // Every version of the base has had all its tables: one that lacks some lost them, and making them anew,
    // empty, would hide the loss from the verification that can bring them back.
    if (!create) {
        QStringList missing;
        for (const TableDef* t : tables)
            if (!m_container->tableExists(t->name)) missing << t->name;
        if (!missing.isEmpty()) {
            closeContainer();
            return DbResult::damaged(QStringLiteral("the information base %1 lacks the tables %2")
                                         .arg(m_location.display(), missing.join(QLatin1String(", "))));
        }
    }
    r = prepareContainer(*m_container);
    if (!r) closeContainer();
    return r;
}

void InfoBase::closeContainer(bool keepPresence) {
    closeTables();
    m_container.reset();
    if (!keepPresence) m_presence.reset();
}

bool InfoBase::holdAlone(const InfoBaseLocation& where) {
    const QString file = where.presenceFile();
    if (m_presence && m_presence->path() != file) closeContainer();
    if (!m_presence) m_presence = PresenceLock::forLocation(where);
    return m_presence->lockExclusive();
}

Table* InfoBase::open(const QString& tableName) {
    const int slot = slotOf(tableName);
    if (slot == 1) return m_memory.get();
    if (slot == 0 || !m_container) return nullptr;
    auto it = m_slots.find(slot);
    if (it != m_slots.end()) return it->second.get();
    const TableDef* def = schema::byName(tableName);
    if (!def || !m_container->tableExists(def->name)) return nullptr;
    auto table = std::make_unique<Table>(m_session, *m_container, *def);
    table->first();
    Table* raw = table.get();
    m_slots.emplace(slot, std::move(table));
    return raw;
}

Table* InfoBase::table(const QString& tableName) const {
    const int slot = slotOf(tableName);
    if (slot == 1) return m_memory.get();
    auto it = m_slots.find(slot);
    return it == m_slots.end() ? nullptr : it->second.get();
}

void InfoBase::closeTable(const QString& tableName) { m_slots.erase(slotOf(tableName)); }

void InfoBase::closeTables() { m_slots.clear(); }

QStringList InfoBase::openTableNames() const {
    QStringList out;
    if (m_memory) out << tables::memory;
    for (const auto& [slot, t] : m_slots) out << t->name();
    return out;
}

std::unique_ptr<Table> InfoBase::openCursor(const QString& tableName) {
    const TableDef* def = schema::byName(tableName);
    if (!def) return nullptr;
    Database* db = def->shared ? m_container.get() : m_memoryDb.get();
    if (!db || !db->tableExists(def->name)) return nullptr;
    return std::make_unique<Table>(m_session, *db, *def);
}

} // namespace zev
