// The demo as a user without a display runs it: scripts/demo.sh --headless for a short evening,
// then what it left behind is read back: the station's trace log, the screenshots, the slips the
// print-service simulator received, the order lines at start and end, and the process list.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace {

QString sourceDir() { return qEnvironmentVariable("QV_SOURCE_DIR", QStringLiteral(QV_SOURCE_DIR_DEFAULT)); }

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A table written by the mariadb client in batch mode: a header line, then tab-separated rows.
using Row = QMap<QString, QString>;
QList<Row> readTsv(const QString& path)
{
    const QStringList lines = QString::fromUtf8(readAll(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<Row> rows;
    if (lines.isEmpty())
        return rows;
    const QStringList header = lines.first().split(QLatin1Char('\t'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        Row row;
        for (qsizetype c = 0; c < header.size() && c < cells.size(); ++c)
            row[header[c]] = cells[c] == QLatin1String("NULL") ? QString() : cells[c];
        rows.push_back(row);
    }
    return rows;
}

QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\b':
            out += QStringLiteral("\\b");
            break;
        case '\f':
            out += QStringLiteral("\\f");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

// The "send_order" document the station owes the pass printer of the demo restaurant (printer 1
// of tools/demo/demo_data.py: driven by name, "PASS-80", 80 mm, table number setting 1) for one
// line served in full: the line as the evening ended, its served amount, the ticket's time.
QString expectedDocument(const Row& line, double served, const QString& time)
{
    auto member = [](const char* key, const QString& value) {
        return QLatin1Char(',') + quoted(QLatin1String(key)) + QLatin1Char(':') + value;
    };
    QString desc;
    for (const QString& condiment :
         line.value(QStringLiteral("condiments")).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        desc += condiment + QLatin1Char(' ');
    desc += line.value(QStringLiteral("description"));
    const double price = line.value(QStringLiteral("product_price")).toDouble();
    QString item =
        quoted(QStringLiteral("name")) + QLatin1Char(':') + quoted(line.value(QStringLiteral("menu_item_name")));
    if (!line.value(QStringLiteral("item_name2")).isEmpty())
        item += member("name2", quoted(line.value(QStringLiteral("item_name2"))));
    item += member("unit", quoted(line.value(QStringLiteral("unit"))));
    item += member("num", QString::asprintf("%.2f", served));
    if (!desc.isEmpty())
        item += member("desc", quoted(desc));
    item += member("print_id", line.value(QStringLiteral("order_detail_id")));
    item += member("id", line.value(QStringLiteral("menu_item_id")));
    item += member("price", QString::number(static_cast<long long>(price)));
    // "total" is the whole part of the "%f" text of price x served.
    item += member("total", QString::number(static_cast<long long>(
                                QString::asprintf("%f", price * static_cast<float>(served)).toDouble())));

    QString doc = QStringLiteral(
        "{\"template\":\"send_order\",\"printer_type\":2,\"paper_width\":80,\"printer\":\"PASS-80\",\"cut_paper\":1");
    doc += member("head", quoted(QStringLiteral("上菜信息")));
    doc += member("serial", line.value(QStringLiteral("order_head_id")));
    doc += member("tbl_name", quoted(line.value(QStringLiteral("table_name"))));
    doc += member("emp_name", quoted(line.value(QStringLiteral("open_employee_name"))));
    if (!line.value(QStringLiteral("check_name")).isEmpty())
        doc += member("chk_name", quoted(line.value(QStringLiteral("check_name"))));
    doc += member("chk_num", QString::number(line.value(QStringLiteral("check_number")).toInt()));
    doc += member("gst_num", QString::number(line.value(QStringLiteral("customer_num")).toInt()));
    doc += member("time", quoted(time));
    doc += member("items", QStringLiteral("[{") + item + QStringLiteral("}]"));
    return doc + QLatin1Char('}');
}

// Processes whose environment carries the marker the demo gives every process of its run.
QStringList processesWith(const QByteArray& marker)
{
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toInt() <= 0 || pid.toLongLong() == QCoreApplication::applicationPid())
            continue;
        const QByteArray environ = readAll(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.split('\0').contains(marker))
            found << pid + QLatin1Char(' ') +
                         QString::fromLocal8Bit(
                             readAll(QStringLiteral("/proc/%1/cmdline").arg(pid)).replace('\0', ' '));
    }
    return found;
}

QList<int> traceSizes(const QByteArray& trace, const char* name)
{
    QList<int> sizes;
    const QRegularExpression re(QStringLiteral(" %1\\.size = (\\d+)").arg(QLatin1String(name)));
    for (auto it = re.globalMatch(QString::fromUtf8(trace)); it.hasNext();)
        sizes << it.next().captured(1).toInt();
    return sizes;
}

}  // namespace

TEST(DemoHeadless, ShortEveningShowsNewDishesPrintsTheServedTicketAndLeavesNoProcess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    const QDateTime begun = QDateTime::currentDateTime();
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_BUILD_DIR"), QStringLiteral(QV_BUILD_DIR_DEFAULT));
    // Headless because told so, whatever display the test machine has.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    demo.setProcessEnvironment(env);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/demo.sh"), QStringLiteral("--headless"),
                                        QStringLiteral("--no-setup"), QStringLiteral("--seconds"), QStringLiteral("20"),
                                        QStringLiteral("--speed"), QStringLiteral("4"), QStringLiteral("--out"), out,
                                        dir.filePath(QStringLiteral("station"))});
    ASSERT_TRUE(demo.waitForFinished(180000)) << "the demo did not end";
    const QString output = QString::fromUtf8(demo.readAll());
    const QDateTime ended = QDateTime::currentDateTime();
    ASSERT_EQ(demo.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("demo: screenshots are in ") + out + QStringLiteral("/screenshots")))
        << output.toStdString();

    // Nothing of the run is left: station, simulators, virtual display, database server.
    EXPECT_EQ(processesWith("QV_DEMO_OUT=" + QFile::encodeName(out)), QStringList());

    // New dish buttons appeared while the POS simulator added orders.
    const QByteArray trace = readAll(out + QStringLiteral("/station-trace.log"));
    const QList<int> dishes = traceSizes(trace, "m_d_DishButton");
    ASSERT_GE(dishes.size(), 2) << "fewer than two rebuilds in the trace log";
    EXPECT_GT(*std::max_element(dishes.begin() + 1, dishes.end()), dishes.first());
    EXPECT_TRUE(readAll(out + QStringLiteral("/pos.log")).contains("opened at table"));

    // Screenshots: the board at several moments, drawn and changing.
    const QStringList shots =
        QDir(out + QStringLiteral("/screenshots")).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    ASSERT_GE(shots.size(), 4) << shots.join(QLatin1Char(' ')).toStdString();
    QList<QImage> images;
    for (const QString& name : shots) {
        const QImage image(out + QStringLiteral("/screenshots/") + name);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_EQ(image.size(), QSize(1366, 768)) << name.toStdString();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 50) << name.toStdString() << " looks blank";
        images << image;
    }
    EXPECT_NE(images.first(), images.last());

    // The line served at the pass reached the print service as the exact "send_order" document.
    const QString firstSlip = out + QStringLiteral("/slips/000001.json");
    const QString received = QString::fromUtf8(readAll(firstSlip));
    ASSERT_FALSE(received.isEmpty()) << "no ticket received\n" << output.toStdString();
    const QJsonObject parsed = QJsonDocument::fromJson(received.toUtf8()).object();
    const QString time = parsed.value(QStringLiteral("time")).toString();
    const QDateTime stamped = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm"));
    ASSERT_TRUE(stamped.isValid()) << received.toStdString();
    EXPECT_GE(stamped.addSecs(60), begun);
    EXPECT_LE(stamped, ended);
    const QString lineId = QString::number(
        parsed.value(QStringLiteral("items")).toArray().at(0).toObject().value(QStringLiteral("print_id")).toInteger());
    Row atEnd, atStart;
    for (const Row& r : readTsv(out + QStringLiteral("/orders-at-end.tsv")))
        if (r.value(QStringLiteral("order_detail_id")) == lineId)
            atEnd = r;
    for (const Row& r : readTsv(out + QStringLiteral("/orders-at-start.tsv")))
        if (r.value(QStringLiteral("order_detail_id")) == lineId)
            atStart = r;
    ASSERT_FALSE(atEnd.isEmpty()) << "the ticket names line " << lineId.toStdString()
                                  << ", which the database does not have";
    EXPECT_FALSE(atEnd.value(QStringLiteral("end_time")).isEmpty()) << "the printed line is not served";
    const double quantity = atEnd.value(QStringLiteral("quantity")).toDouble();
    // A late line is written back with a negative served quantity; the amount served is the rest.
    EXPECT_DOUBLE_EQ(std::abs(atEnd.value(QStringLiteral("ready_qty")).toDouble()), quantity);
    const double servedBefore = std::abs(atStart.value(QStringLiteral("ready_qty")).toDouble());
    EXPECT_EQ(received, expectedDocument(atEnd, quantity - servedBefore, time));
    EXPECT_TRUE(readAll(out + QStringLiteral("/slips/slips.txt"))
                    .contains(QStringLiteral("Table %1").arg(atEnd.value(QStringLiteral("table_name"))).toUtf8()));
}
