/*
 * Receives a data package into the main database under a chosen unit. The caller opens the package
 * with ConDB and names the unit with setDwNo; then either the summary receive, which also takes
 * over the package's unit tree, or the person receive runs. Both tidy the package first, then do
 * their work on the main database in one transaction. The unit step yields a map from package
 * codes to new codes, which the person copy uses to rewrite each row's unit. Date warnings are
 * gathered during the copy and shown after the commit.
 */
#include "exchange/Cls_Trans_Incept.h"

#include "db/CopyRows.h"
#include "db/Dates.h"
#include "db/SqlNames.h"
#include "db/Transaction.h"
#include "exchange/TidyPackage.h"
#include "startup/SharedData.h"

#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSet>
#include <QSqlQuery>
#include <QUuid>
#include <vector>

namespace zcps::exchange {
namespace {

// Limits the bound values of one DELETE: 1200 person ids go in three statements of 500, 500 and
// 200.
constexpr int kDeleteChunk = 500;

db::DbError receiveError(const QString& text)
{
    return db::DbError(QStringLiteral("42P01"), text, QStringLiteral("receive a data package"));
}

// Upper case and without braces, 36 characters with the hyphens.
QString newPersonId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The sets (id, description) the database lists for a person type, in set id order.
std::vector<std::pair<QString, QString>> setsOf(db::Connection& connection, const QString& type)
{
    std::vector<std::pair<QString, QString>> sets;
    QSqlQuery q = connection.query(
        QStringLiteral("SELECT SetID, Description FROM sr_BuiltCollect WHERE TypeID = ? ORDER BY SetID"),
        {type});
    // Ids are trimmed and put in upper case here so that package and main sets can be compared by
    // plain equality and joined into table names.
    while (q.next())
        sets.emplace_back(q.value(0).toString().trimmed().toUpper(), q.value(1).toString());
    return sets;
}

// A date field corrected to today is stored as its field type stores dates.
struct DateFix
{
    const char* setId;
    const char* field;
    const char* text;
};
// Only these fields are moved to the current date, and only when their year is before 1900. Other
// date columns keep such a year. The message is appended to the unit and person name.
const DateFix kDateFixes[] = {
    {"A001", "C0110", "个人信息中输入的日期有错误，已把错误日期改为当前日期！"},
    {"A001", "C0115", "评委 个人信息中输入的日期有错误，已把错误日期改为当前日期！"},
    {"A002", "C0202", "工作进修情况中输入日期有错误，已把错误日期改为当前日期！"},
};

} // namespace

Cls_Trans_Incept::Cls_Trans_Incept(Session& session, QString packageFile)
    : m_session(session), m_packageFile(std::move(packageFile))
{}

Cls_Trans_Incept::~Cls_Trans_Incept() = default;

// An empty code is refused and leaves the unit chosen before in place.
bool Cls_Trans_Incept::setDwNo(const QString& unitCode)
{
    if (unitCode.isEmpty())
        return false;
    m_dwNo = unitCode;
    return true;
}

// Both results of an earlier call are dropped first. A false return with `m_conDbError` empty
// means the path is not a file; with an error stored, the file is there but could not be opened.
bool Cls_Trans_Incept::ConDB()
{
    m_conDbError.reset();
    m_package.reset();
    if (!QFileInfo(m_packageFile).isFile())
        return false;
    try {
        m_package = std::make_unique<ExchangeDatabase>(m_packageFile);
    } catch (const db::DbError& e) {
        m_conDbError = e;
        return false;
    }
    return true;
}

// Compares the whole list, so "A002" and "A002,A003" both lead to the second table.
QString Cls_Trans_Incept::unitTableFor(const QString& typeList)
{
    return typeList == QLatin1String("A001") ? QStringLiteral("sr_PS_Department")
                                             : QStringLiteral("sr_Py_Department");
}

// Both receives call this before anything else: the code below dereferences `m_package` and writes
// `m_dwNo` into rows without checking them again.
void Cls_Trans_Incept::requirePackage() const
{
    if (!m_package)
        throw db::DbError(QStringLiteral("3704"), QStringLiteral("数据包没有打开"),
                          QStringLiteral("receive a data package"));
    if (m_dwNo.isEmpty())
        throw db::DbError(QStringLiteral("-1"), QStringLiteral("没有指定接收数据的单位"),
                          QStringLiteral("receive a data package"));
}

ReceiveProgress Cls_Trans_Incept::progress() const
{
    return ReceiveProgress{ULbl, UPbar, warn};
}

// Works on the package's connection, so a rollback on the main database does not undo it. A list
// such as "A002,A003" is split, and at most its first two types are passed on.
void Cls_Trans_Incept::tidy()
{
    TidyPackage(m_package->connection(), progress()).run(m_typeId.split(QLatin1Char(',')).mid(0, 2));
}

bool Cls_Trans_Incept::ReceiveCollectData(bool isTwoPersType)
{
    requirePackage();
    if (m_typeId != QLatin1String("A002") && m_typeId != QLatin1String("A002,A003"))
        throw receiveError(QStringLiteral("不能接收人员类别为 %1 的汇总数据包").arg(m_typeId));
    const QString unitTable = unitTableFor(m_typeId);
    db::Connection& package = m_package->connection();
    // Has to stay ahead of receiveUnits, which takes the first unit without asking whether there
    // is one. Returning here also leaves the main database untouched.
    if (!package.tableExists(unitTable) ||
        package.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(unitTable)).toInt() == 0)
        return false;

    tidy();
    // Drops warnings left by a receive that threw before it could show them.
    m_warnings.clear();
    db::Transaction transaction(m_session.MainConnection);
    // Comes before the persons because their B0110 values are translated with the map it returns.
    const QHash<QString, QString> units = receiveUnits(unitTable);
    startup::DeleteCollectedData(m_session.MainConnection, m_typeId, {}, m_dwNo);
    copyPersons(isTwoPersType, &units);
    transaction.commit();
    // Shown after the commit, so nobody is told of a corrected date in a receive that did not go
    // through.
    showWarnings();
    return true;
}

// Without `dwDic` the package is a personal one: its persons go to the chosen unit, get new ids
// and are numbered behind the existing ones. With a map, rows go to the mapped units, and a
// one-type package keeps its person ids.
bool Cls_Trans_Incept::ReceivePersData(bool isTwoPersType, const QHash<QString, QString>* dwDic)
{
    requirePackage();
    tidy();
    m_warnings.clear();
    db::Transaction transaction(m_session.MainConnection);
    copyPersons(isTwoPersType, dwDic);
    transaction.commit();
    showWarnings();
    return true;
}

QHash<QString, QString> Cls_Trans_Incept::receiveUnits(const QString& unitTable)
{
    db::Connection& main = m_session.MainConnection;
    db::Connection& package = m_package->connection();
    const ReceiveProgress shown = progress();
    shown.setText(QStringLiteral("正在接收【单位信息】........"));

    struct Unit
    {
        QString code;
        QVariant linkMan, linkTelephone, linkCombinedSet;
    };
    // Sorted by code length, so the front element has the shortest code. The root length and the
    // early break in the contact loop both rely on this.
    std::vector<Unit> units;
    {
        QSqlQuery q = package.query(
            QStringLiteral(
                "SELECT Code, LinkMan, LinkTelephone, LinkCombinedSet FROM %1 ORDER BY length(Code), Code")
                .arg(unitTable));
        while (q.next())
            units.push_back({q.value(0).toString(), q.value(1), q.value(2), q.value(3)});
    }
    // The total fits the two loops that follow: units of root length step in the contact update,
    // longer ones in the row copy.
    shown.restart(int(units.size()));

    // The package's top unit becomes the chosen unit; a unit below it keeps its code's tail
    // behind the chosen unit's code, whatever the widths of the two codes.
    const qsizetype rootLength = units.front().code.size();
    // Maps package code to new code. With root "01" and chosen unit "0305", "01" becomes "0305"
    // and "0102" becomes "030502". A code no longer than the root maps to the chosen unit itself.
    QHash<QString, QString> newCodes;
    for (const Unit& unit : units)
        newCodes.insert(unit.code,
                        unit.code.size() <= rootLength ? m_dwNo : m_dwNo + unit.code.mid(rootLength));

    // Clears the units below the chosen one to make room for the received tree. The second
    // condition spares the chosen unit, whose own code also matches the prefix.
    main.execute(QStringLiteral("DELETE FROM %1 WHERE Code LIKE ? ESCAPE '!' AND Code <> ?").arg(unitTable),
                 {db::likePrefix(m_dwNo), m_dwNo});
    // The chosen unit keeps its code, name and place; it takes the contacts of the package's top unit.
    for (const Unit& unit : units) {
        if (unit.code.size() > rootLength)
            break;
        main.execute(
            QStringLiteral("UPDATE %1 SET LinkMan = ?, LinkTelephone = ?, LinkCombinedSet = ? WHERE Code = ?")
                .arg(unitTable),
            {unit.linkMan, unit.linkTelephone, unit.linkCombinedSet, m_dwNo});
        shown.step();
    }

    // A unit whose parent the package lacks hangs under its nearest package ancestor by code, else
    // under the chosen unit, so that no received unit is lost from the tree.
    const auto parentOf = [&](const QString& code, const QString& parent) {
        // Works on package codes and returns a new one. A unit named as its own parent is sent to
        // the prefix search, since it would otherwise hang under itself.
        if (parent != code && newCodes.contains(parent))
            return newCodes.value(parent);
        // Shortens the code one character at a time, as code widths per level are not known. For
        // "010203" it tries "01020", then "0102", and stops at the root length.
        for (qsizetype length = code.size() - 1; length >= rootLength; --length) {
            if (newCodes.contains(code.left(length)))
                return newCodes.value(code.left(length));
        }
        return m_dwNo;
    };
    db::CopyOptions options;
    // Package values are read before they are overwritten, because `newCodes` and `parentOf` know
    // only the package's codes. The query leaves out units of root length; the chosen unit's
    // existing row stands for them.
    options.eachRow = [&](db::CopyRow& row) {
        const QString code = row.value(QStringLiteral("Code")).toString();
        row.setValue(QStringLiteral("CodeID"), QStringLiteral("UN"));
        row.setValue(QStringLiteral("PPtr"), parentOf(code, row.value(QStringLiteral("PPtr")).toString()));
        row.setValue(QStringLiteral("Code"), newCodes.value(code));
        shown.step();
    };
    db::copyRows(package,
                 QStringLiteral(
                     "SELECT CodeID, Code, Description, PPtr, CPtr, LinkMan, LinkTelephone, LinkCombinedSet "
                     "FROM %1 WHERE length(Code) > ? ORDER BY length(Code), Code")
                     .arg(unitTable),
                 {int(rootLength)}, main, unitTable, options);
    return newCodes;
}

// What one set's copy needs to know of its columns, found on its first row.
struct Cls_Trans_Incept::PersonCopy
{
    // A negative index means that the set lacks the column, and the steps that need it are
    // skipped.
    int unit = -1;
    int person = -1;
    int order = -1;
    int paperName = -1;
    std::vector<int> dates;
    // Keyed by column index. The pointers lead into the static table `kDateFixes`, so they stay
    // valid for the whole copy.
    QHash<int, const DateFix*> fixes;
    QSet<QString> monthFields; // upper-case names of DATETIME6 fields of the set
};

// Goes type by type: checks the sets, removes old rows if ids are kept, then copies the sets one
// after another. Id and order maps live for one type, so a person has the same new id in all its
// sets, while the same old id under a second type gets another. It opens no transaction itself;
// the caller must hold one, since an error can come after rows were deleted or copied.
void Cls_Trans_Incept::copyPersons(bool isTwoPersType, const QHash<QString, QString>* dwDic)
{
    db::Connection& main = m_session.MainConnection;
    db::Connection& package = m_package->connection();
    const ReceiveProgress shown = progress();
    const bool personal = !dwDic;
    // Three cases follow: a personal package gets new ids, a two-type package gets new ids even
    // with a unit map, and a one-type package with a map keeps its ids.
    const bool keepIds = !isTwoPersType && dwDic; // a one-type summary package keeps its person ids
    const QStringList types =
        isTwoPersType ? m_typeId.split(QLatin1Char(',')).mid(0, 2) : QStringList{m_typeId};
    const QDate today = QDate::currentDate();

    QHash<QString, QString> unitNames; // for the date warnings: the package's units
    if (isTwoPersType && package.tableExists(QStringLiteral("sr_Py_Department"))) {
        QSqlQuery q = package.query(QStringLiteral("SELECT Code, Description FROM sr_Py_Department"));
        while (q.next())
            unitNames.insert(q.value(0).toString(), q.value(1).toString());
    }

    for (const QString& type : types) {
        const auto packageSets = setsOf(package, type);
        QSet<QString> mainSets;
        for (const auto& set : setsOf(main, type))
            mainSets.insert(set.first);
        // Checked for the whole type before its first row is deleted or copied. Sets that only the
        // main database has are allowed.
        for (const auto& set : packageSets) {
            if (!mainSets.contains(set.first))
                throw receiveError(
                    QStringLiteral("数据包中人员类别 %2 的子集 %1 不是本数据库的子集").arg(set.first, type));
        }
        if (packageSets.empty())
            continue;

        if (keepIds) {
            // The persons move: their rows elsewhere in this database go first.
            QSet<QString> ids;
            // Ids are gathered from all package sets, not just the basic one, so a person found
            // only in a side set is covered too.
            for (const auto& set : packageSets) {
                QSqlQuery q =
                    package.query(QStringLiteral("SELECT DISTINCT A0100 FROM %1 WHERE A0100 IS NOT NULL")
                                      .arg(db::checkedName(set.first + type)));
                while (q.next())
                    ids.insert(q.value(0).toString());
            }
            const QStringList all(ids.begin(), ids.end());
            // Goes through the main database's sets, not the package's, so no old rows of a moved
            // person stay behind in a set the package lacks.
            for (const QString& setId : mainSets) {
                const QString table = db::checkedName(setId + type);
                for (qsizetype from = 0; from < all.size(); from += kDeleteChunk) {
                    const QStringList chunk = all.mid(from, kDeleteChunk);
                    QVariantList values(chunk.begin(), chunk.end());
                    // Builds one placeholder per id: for three ids "?,?,?,", with the last comma
                    // chopped off. An empty id list never gets here, so the brackets are never
                    // empty.
                    main.execute(QStringLiteral("DELETE FROM %1 WHERE A0100 IN (%2)")
                                     .arg(table, QStringLiteral("?,").repeated(chunk.size()).chopped(1)),
                                 values);
                }
            }
        }

        QHash<QString, QString> personNames; // old id -> name, for the date warnings
        if (isTwoPersType) {
            const QString basic = db::checkedName(QStringLiteral("A001") + type);
            if (package.tableExists(basic)) {
                QSqlQuery q = package.query(QStringLiteral("SELECT A0100, A0101 FROM %1").arg(basic));
                while (q.next())
                    personNames.insert(q.value(0).toString().toUpper(), q.value(1).toString());
            }
        }
        // A personal package's persons are numbered after the highest OrderID of the type: with 40
        // present the first gets 41, and in an empty table 1.
        int nextOrder = 0;
        if (personal) {
            const QVariant highest = main.scalar(QStringLiteral("SELECT max(OrderID) FROM %1")
                                                     .arg(db::checkedName(QStringLiteral("A001") + type)));
            nextOrder = highest.isNull() ? 1 : highest.toInt() + 1;
        }
        QHash<QString, QString> newIds; // old id (upper case) -> new id, for every set of this type
        QHash<QString, int> orderOf;    // old id (upper case) -> OrderID of a personal package's person
        // Remembers the last row's person, so the upper-casing and map lookup are not repeated for
        // each row. It outlives a single set, which is fine because `newIds` also covers the whole
        // type.
        struct
        {
            QString raw, id, newId;
        } last;

        shown.restart(int(packageSets.size()));
        for (const auto& [setId, description] : packageSets) {
            shown.setText((isTwoPersType && type == QLatin1String("A003")
                               ? QStringLiteral("正在接收评委人员【")
                               : QStringLiteral("正在接收【")) +
                          description + QStringLiteral("】子集信息......."));
            // Table names are set id plus person type: set "A001" of type "A002" is the table
            // "A001A002".
            const QString table = db::checkedName(setId + type);
            const bool basicSet = setId == QLatin1String("A001");

            PersonCopy columns;
            QHash<QString, db::ColumnType> mainTypes;
            // Column types are taken from the main table, as it decides which values have to be
            // stored as dates.
            for (const db::TableColumn& c : db::tableColumns(main, table))
                mainTypes.insert(c.name.toUpper(), c.type);
            if (isTwoPersType) {
                // Needed only by the date correction, which one-type packages do not reach.
                QSqlQuery q = main.query(
                    QStringLiteral(
                        "SELECT FieldName FROM sr_SourceItem WHERE SetID = ? AND FieldType = 'DATETIME6'"),
                    {setId});
                while (q.next())
                    columns.monthFields.insert(q.value(0).toString().trimmed().toUpper());
            }

            db::CopyOptions options;
            options.eachRow = [&](db::CopyRow& row) {
                // Column positions are the same for all rows of a set, so they are looked up once.
                if (row.number() == 1) {
                    columns.unit = row.indexOf(QStringLiteral("B0110"));
                    columns.person = row.indexOf(QStringLiteral("A0100"));
                    columns.order = row.indexOf(QStringLiteral("OrderID"));
                    columns.paperName = row.indexOf(QStringLiteral("C0802"));
                    for (int i = 0; i < row.columns().size(); ++i) {
                        const QString name = row.columns().at(i).toUpper();
                        if (mainTypes.value(name) != db::ColumnType::Date)
                            continue;
                        columns.dates.push_back(i);
                        for (const DateFix& fix : kDateFixes) {
                            if (setId == QLatin1String(fix.setId) && name == QLatin1String(fix.field))
                                columns.fixes.insert(i, &fix);
                        }
                    }
                }
                // A person's rows mostly follow each other: the last one's ids serve the next.
                if (columns.person >= 0) {
                    const QString raw = row.value(columns.person).toString();
                    if (raw != last.raw) {
                        last.raw = raw;
                        last.id = raw.toUpper();
                        // Must be emptied on a change of person, otherwise the next person would
                        // receive the previous one's new id.
                        last.newId.clear();
                    }
                }
                const QString& oldId = last.id;
                // The package's own unit code has to be kept before the next step overwrites the
                // column: both the unit map and `unitNames` are keyed by it.
                const QString oldUnit = columns.unit >= 0 ? row.value(columns.unit).toString() : QString();
                // A unit the map does not know, or an empty one, falls to the chosen unit, so the
                // row is still received.
                if (columns.unit >= 0)
                    row.setValue(columns.unit, dwDic ? dwDic->value(oldUnit, m_dwNo) : m_dwNo);
                if (!keepIds && columns.person >= 0 && !row.value(columns.person).isNull()) {
                    if (last.newId.isEmpty()) {
                        // Whichever set shows a person first creates the new id, and later sets
                        // find it here. "ab1" and "AB1" are one person because the key is in upper
                        // case. Rows with a null A0100 keep the null.
                        auto it = newIds.find(oldId);
                        if (it == newIds.end())
                            it = newIds.insert(oldId, newPersonId());
                        last.newId = *it;
                    }
                    row.setValue(columns.person, last.newId);
                }
                if (personal && basicSet && columns.order >= 0) {
                    // Numbers are given in the order persons first appear by RID. A second basic
                    // row of the same person takes the same number and does not use up another.
                    auto it = orderOf.find(oldId);
                    if (it == orderOf.end())
                        it = orderOf.insert(oldId, nextOrder++);
                    row.setValue(columns.order, *it);
                }
                // The paper name and date steps below apply to two-type packages only; for others
                // the row is finished here.
                if (!isTwoPersType)
                    return;
                // Cuts to 150 characters. A null is tested first so that it stays null and does
                // not turn into an empty string.
                if (columns.paperName >= 0 && !row.value(columns.paperName).isNull())
                    row.setValue(columns.paperName, row.value(columns.paperName).toString().left(150));
                for (const int i : columns.dates) {
                    if (row.value(i).isNull())
                        continue;
                    // Formatting and parsing again brings differently written values to one form.
                    // What cannot be read as a date becomes null, without a warning, even in the
                    // fields of `kDateFixes`.
                    const auto date = dates::parseDate(dates::formatDate(row.value(i)));
                    if (!date) {
                        row.setValue(i, QVariant());
                        continue;
                    }
                    row.setValue(i, dates::toStorage(*date));
                    const DateFix* fix = columns.fixes.value(i);
                    // 1899 is replaced, 1900 is kept. Columns without an entry have already been
                    // stored in normal form and need nothing more.
                    if (!fix || date->year() >= 1900)
                        continue;
                    // A month field takes the first of the current month, other fields the day
                    // itself: on the 17th, that is the 1st against the 17th.
                    const bool month = columns.monthFields.contains(QLatin1String(fix->field));
                    row.setValue(i, dates::toStorage(month ? QDate(today.year(), today.month(), 1) : today));
                    m_warnings << unitNames.value(oldUnit) + QStringLiteral("--") + personNames.value(oldId) +
                                      QString::fromUtf8(fix->text);
                }
            };
            db::copyRows(
                package,
                QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                    .arg(table, isTwoPersType ? QStringLiteral("B0110, RID") : QStringLiteral("RID")),
                {}, main, table, options);
            shown.step();
        }
    }
}

// The list is emptied before the first message, so an interrupted display does not repeat its
// warnings later.
void Cls_Trans_Incept::showWarnings()
{
    const QStringList warnings = std::exchange(m_warnings, {});
    for (const QString& text : warnings)
        progress().warning(text);
}

} // namespace zcps::exchange
