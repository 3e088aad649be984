/*
 * Detects changes by comparing a text built from the tables' change times with the one takeMark
 * stored. Both takeMark and look read it through selectTablesStamp.
 */
#include "db/ChangeProbe.h"

#include "db/DBSelect.h"

using qv::odbc::RowReader;

namespace qv::db {

// GROUP_CONCAT skips NULL values, so a table without a change time is written as "-" and stays in
// the text; the fixed order makes equal states give equal texts.
const char* const kTablesStampSql =
    "SELECT GROUP_CONCAT(TABLE_NAME, '@', COALESCE(UPDATE_TIME, '-') ORDER BY TABLE_NAME SEPARATOR ' ') AS stamp,"
    " TIMESTAMPDIFF(SECOND, MAX(UPDATE_TIME), NOW()) AS newest_age"
    " FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN"
    " ('order_detail', 'history_order_detail', 'order_head', 'history_order_head');";

bool selectTablesStamp(CDBSelect& db, TablesStamp& out)
{
    std::optional<TablesStamp> read;
    const bool ran =
        db.readRows("qv::db::selectTablesStamp", __LINE__, QString::fromLatin1(kTablesStampSql), [&](RowReader& r) {
            TablesStamp stamp;
            stamp.text = r.text(r.column("stamp"));
            const int age = r.column("newest_age");
            if (!r.isNull(age))
                stamp.newestAgeSeconds = r.text(age).toInt();
            read = stamp;
        });
    // A statement can succeed without giving a row, so both conditions are checked before out is
    // written.
    if (!ran || !read)
        return false;
    out = *read;
    return true;
}

bool ChangeProbe::takeMark(CDBSelect& db)
{
    TablesStamp stamp;
    m_bMarked = selectTablesStamp(db, stamp);
    m_strMark = stamp.text;
    return m_bMarked;
}

ChangeProbe::Answer ChangeProbe::look(CDBSelect& db)
{
    TablesStamp stamp;
    if (!selectTablesStamp(db, stamp))
        return Answer::Failed;
    // After a failed takeMark the stored text is empty and means nothing, so the flag is asked
    // first.
    if (!m_bMarked || stamp.text != m_strMark)
        return Answer::Changed;
    // A change time ahead of the server's clock (the clock was set back) counts as recent.
    const bool recent = stamp.newestAgeSeconds && *stamp.newestAgeSeconds <= m_nRecentSeconds;
    return recent ? Answer::Changed : Answer::Unchanged;
}

}  // namespace qv::db
