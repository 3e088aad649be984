/*
 * Keeps waiting tickets in sequence order in memory and mirrors each as a file, so that what a run
 * leaves undelivered is picked up by the next open. push numbers, stores and queues a ticket; the
 * consumer copies the front one with waitFront, notes progress with setPrintersDone and finishes
 * with remove or setAside. The sequence number ties the entry in memory to its file. One mutex
 * guards the shared state, and apart from open the file work is done without holding it.
 */
#include "app/Log.h"
#include "platform/DurableFile.h"
#include "tickets/ServingTicket.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {
const char* const kModule = "printer";
const QString kSuffix = QStringLiteral(".ticket");

// Twenty digits hold the largest 64-bit number, 18446744073709551615; sequence 7 becomes
// 00000000000000000007.ticket. remove and setAside rebuild the name from the number, so the form
// must not change while files are waiting.
QString fileName(std::uint64_t sequence)
{
    // Fixed width: the names sort in queue order.
    return QStringLiteral("%1").arg(sequence, 20, 10, QLatin1Char('0')) + kSuffix;
}

QByteArray encode(const QueuedTicket& q)
{
    const ServingTicket& t = q.ticket;
    QJsonArray items;
    for (const TicketItem& item : t.items) {
        // Pairs go into arrays rather than an object, which would sort the labels and merge equal
        // ones.
        QJsonArray pairs;
        for (const auto& [label, value] : item)
            pairs.append(QJsonArray{label, value});
        items.append(pairs);
    }
    // The sequence is written as text because a JSON number handled as a double is exact only up
    // to 2 to the power 53.
    QJsonObject o{{QStringLiteral("sequence"), QString::number(q.sequence)},
                  {QStringLiteral("printersDone"), q.printersDone},
                  {QStringLiteral("serial"), t.serial},
                  {QStringLiteral("tableName"), t.tableName},
                  {QStringLiteral("employee"), t.employee},
                  {QStringLiteral("guests"), t.guests},
                  {QStringLiteral("checkNumber"), t.checkNumber},
                  {QStringLiteral("checkName"), t.checkName},
                  {QStringLiteral("title"), t.title},
                  {QStringLiteral("items"), items}};
    // labels and printer are positional: decode reads them by index, so a new field belongs at the
    // end on both sides, or files left by an earlier run would be read shifted.
    if (t.reprint) {
        const PrinterInfo& p = t.printer;
        o.insert(QStringLiteral("reprint"),
                 QJsonObject{{QStringLiteral("labels"), QJsonArray{t.labels.name, t.labels.name2, t.labels.quantity,
                                                                   t.labels.quantity2, t.labels.unit, t.labels.desc}},
                             {QStringLiteral("printer"),
                              QJsonArray{p.connectionType, p.baudRate, p.dataBits, p.stopBits, p.parity, p.flowControl,
                                         p.paperWidth, p.tableNumber, p.name}},
                             {QStringLiteral("last"), t.last}});
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Insists on a JSON object, a numeric sequence and an items array; other missing fields become
// empty strings or zeros. After false, q may be partly filled and is to be dropped, as open does.
bool decode(const QByteArray& bytes, QueuedTicket& q)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    bool ok = false;
    q.sequence = o.value(QStringLiteral("sequence")).toString().toULongLong(&ok);
    if (!ok || !o.value(QStringLiteral("items")).isArray())
        return false;
    q.printersDone = std::max(0, o.value(QStringLiteral("printersDone")).toInt());
    ServingTicket& t = q.ticket;
    t.serial = o.value(QStringLiteral("serial")).toString();
    t.tableName = o.value(QStringLiteral("tableName")).toString();
    t.employee = o.value(QStringLiteral("employee")).toString();
    t.guests = o.value(QStringLiteral("guests")).toString();
    t.checkNumber = o.value(QStringLiteral("checkNumber")).toString();
    t.checkName = o.value(QStringLiteral("checkName")).toString();
    t.title = o.value(QStringLiteral("title")).toString();
    const QJsonObject reprint = o.value(QStringLiteral("reprint")).toObject();
    if (!reprint.isEmpty()) {
        t.reprint = true;
        const QJsonArray l = reprint.value(QStringLiteral("labels")).toArray();
        // at() past the end yields an undefined value, which toString and toInt turn into empty
        // text or 0, so a short array still decodes.
        t.labels = {l.at(0).toString(), l.at(1).toString(), l.at(2).toString(),
                    l.at(3).toString(), l.at(4).toString(), l.at(5).toString()};
        const QJsonArray p = reprint.value(QStringLiteral("printer")).toArray();
        PrinterInfo& r = t.printer;
        r.connectionType = p.at(0).toInt();
        r.baudRate = p.at(1).toInt();
        r.dataBits = p.at(2).toInt();
        r.stopBits = p.at(3).toInt();
        r.parity = p.at(4).toInt();
        r.flowControl = p.at(5).toInt();
        r.paperWidth = p.at(6).toInt();
        r.tableNumber = p.at(7).toInt();
        r.name = p.at(8).toString();
        t.last = reprint.value(QStringLiteral("last")).toBool(true);
    }
    for (const QJsonValue& item : o.value(QStringLiteral("items")).toArray()) {
        TicketItem pairs;
        for (const QJsonValue& pair : item.toArray()) {
            const QJsonArray p = pair.toArray();
            pairs.emplace_back(p.at(0).toString(), p.at(1).toString());
        }
        t.items.push_back(std::move(pairs));
    }
    return true;
}
}  // namespace

// find and erase expect the caller to hold the mutex, and the pointer from find is good only that
// long, since a push or erase may move the elements. The static helpers touch no member and can
// run without it.
struct PrintQueueStore::State {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<QueuedTicket> tickets;
    QString folder;  // empty: memory only
    std::uint64_t nextSequence = 1;
    bool unsynced = false;  // files written since the last flush to the disk
    std::chrono::steady_clock::time_point lastSync;

    // Written under a temporary name beside it and renamed: a ticket file is either whole
    // or not there, and survives a crash of the program from the rename on. The worker
    // flushes the folder to the disk before it delivers (syncPending), which keeps the disk's
    // wait off the window thread.
    static bool write(const QueuedTicket& q, const QString& folder)
    {
        return qv::platform::writeFileAtomically(folder + QLatin1Char('/') + fileName(q.sequence), encode(q));
    }
    static void store(const QueuedTicket& q, const QString& folder)
    {
        if (!folder.isEmpty() && !write(q, folder))
            QV_ERROR(kModule, "print queue: ticket " << QString::number(q.sequence) << " could not be stored in "
                                                     << folder << "; it is kept in memory only");
    }
    QueuedTicket* find(std::uint64_t sequence)
    {
        for (QueuedTicket& q : tickets)
            if (q.sequence == sequence)
                return &q;
        return nullptr;
    }
    void erase(std::uint64_t sequence)
    {
        tickets.erase(std::remove_if(tickets.begin(), tickets.end(),
                                     [&](const QueuedTicket& q) { return q.sequence == sequence; }),
                      tickets.end());
    }
    static void moveAside(const QString& folder, const QString& name)
    {
        const QString refused = folder + QStringLiteral("/refused");
        QDir().mkpath(refused);
        // QFile::rename does not replace an existing file, so an older one of the same name is
        // removed first.
        QFile::remove(refused + QLatin1Char('/') + name);
        if (!QFile::rename(folder + QLatin1Char('/') + name, refused + QLatin1Char('/') + name))
            QV_ERROR(kModule, "print queue: " << name << " could not be moved to " << refused);
    }
};

PrintQueueStore::PrintQueueStore() : m_state(std::make_unique<State>()) {}
PrintQueueStore::~PrintQueueStore() = default;

bool PrintQueueStore::open(const QString& folder)
{
    std::lock_guard lock(m_state->mutex);
    if (!QDir().mkpath(folder)) {
        QV_ERROR(kModule, "print queue: the folder " << folder << " cannot be made; tickets are kept in memory only");
        return false;
    }
    State& s = *m_state;
    s.folder = QDir(folder).absolutePath();
    std::deque<QueuedTicket> left;
    const QDir dir(s.folder);
    for (const QString& name : dir.entryList({QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        QueuedTicket q;
        if (!file.open(QIODevice::ReadOnly) || !decode(file.readAll(), q)) {
            QV_ERROR(kModule, "print queue: " << name << " is no ticket; moved to refused/");
            // Windows does not rename a file that is still open.
            file.close();
            State::moveAside(s.folder, name);
            continue;
        }
        left.push_back(std::move(q));
    }
    std::sort(left.begin(), left.end(),
              [](const QueuedTicket& a, const QueuedTicket& b) { return a.sequence < b.sequence; });
    const std::uint64_t after = left.empty() ? 0 : left.back().sequence;
    if (!left.empty())
        QV_INFO(kModule, "print queue: " << static_cast<int>(left.size()) << " tickets of an earlier run in "
                                         << s.folder << " go first");
    // What was queued before the folder was known follows them, and is stored now.
    std::uint64_t next = after + 1;
    // Waiting tickets are renumbered above the old ones. With files 5 and 7 on disk and 1 and 2 in
    // memory, these become 8 and 9, and the next push gets 10.
    for (QueuedTicket& q : s.tickets) {
        q.sequence = next++;
        State::store(q, s.folder);
        left.push_back(std::move(q));
    }
    s.tickets = std::move(left);
    s.nextSequence = next;
    s.wake.notify_all();
    return true;
}

QString PrintQueueStore::folder() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->folder;
}

void PrintQueueStore::push(ServingTicket ticket)
{
    // The file is written outside the lock: the worker is not held up by the disk, and the
    // window thread not by the worker's own files.
    QueuedTicket q;
    QString folder;
    {
        std::lock_guard lock(m_state->mutex);
        q.sequence = m_state->nextSequence++;
        folder = m_state->folder;
    }
    q.ticket = std::move(ticket);
    // The file comes before the queue entry. The other way round the consumer could deliver and
    // remove the ticket first, and the late file would bring it back at the next open.
    if (!folder.isEmpty())
        m_state->store(q, folder);
    {
        std::lock_guard lock(m_state->mutex);
        // Set after the write: raised earlier, syncPending could clear it by flushing a folder
        // that does not hold the file yet.
        m_state->unsynced = true;
        auto& tickets = m_state->tickets;
        // Two pushes may finish their files in either order. If 4 and 5 were handed out and 5 got
        // here first, 4 steps back over it.
        auto at = tickets.end();
        while (at != tickets.begin() && std::prev(at)->sequence > q.sequence)
            --at;
        tickets.insert(at, std::move(q));
    }
    m_state->wake.notify_all();
}

std::size_t PrintQueueStore::size() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->tickets.size();
}

std::deque<ServingTicket> PrintQueueStore::snapshot() const
{
    std::lock_guard lock(m_state->mutex);
    std::deque<ServingTicket> out;
    for (const QueuedTicket& q : m_state->tickets)
        out.push_back(q.ticket);
    return out;
}

// Hands out a copy; the ticket stays in the queue until remove or setAside. With tickets waiting
// it returns true even after a stop, so the caller checks that itself. stop runs with the mutex
// held and must not call into this store, which would block on it.
bool PrintQueueStore::waitFront(QueuedTicket& out, std::chrono::milliseconds upTo, const std::function<bool()>& stop)
{
    std::unique_lock lock(m_state->mutex);
    m_state->wake.wait_for(lock, upTo, [&] { return !m_state->tickets.empty() || stop(); });
    if (m_state->tickets.empty())
        return false;
    out = m_state->tickets.front();
    return true;
}

bool PrintQueueStore::front(QueuedTicket& out) const
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->tickets.empty())
        return false;
    out = m_state->tickets.front();
    return true;
}

// Rewrites the ticket's file with the new count, so that a later open restores it; an unknown
// sequence is ignored. Not to be run alongside remove or setAside for the same ticket: a store
// finishing after them would put the file back.
void PrintQueueStore::setPrintersDone(std::uint64_t sequence, int done)
{
    QueuedTicket copy;
    QString folder;
    {
        std::lock_guard lock(m_state->mutex);
        QueuedTicket* q = m_state->find(sequence);
        if (!q)
            return;
        q->printersDone = done;
        copy = *q;
        folder = m_state->folder;
    }
    if (!folder.isEmpty())
        m_state->store(copy, folder);
}

// The file goes first: if the program ends in between, the delivered ticket does not return at the
// next open.
void PrintQueueStore::remove(std::uint64_t sequence)
{
    const QString folder = this->folder();
    if (!folder.isEmpty()) {
        const QString path = folder + QLatin1Char('/') + fileName(sequence);
        if (QFile::exists(path) && !QFile::remove(path))
            QV_ERROR(kModule, "print queue: delivered ticket " << path << " could not be removed");
    }
    std::lock_guard lock(m_state->mutex);
    m_state->erase(sequence);
}

// Takes out a ticket that is not to be tried again. Its file is kept in refused/; with no folder
// the ticket is simply dropped.
void PrintQueueStore::setAside(std::uint64_t sequence)
{
    const QString folder = this->folder();
    if (!folder.isEmpty())
        State::moveAside(folder, fileName(sequence));
    std::lock_guard lock(m_state->mutex);
    m_state->erase(sequence);
}

void PrintQueueStore::syncPending(std::chrono::milliseconds atMostEvery)
{
    QString folder;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->unsynced || m_state->folder.isEmpty())
            return;
        const auto now = std::chrono::steady_clock::now();
        // Too early: unsynced stays set for a later call. With a limit of 1000 ms and the last
        // flush 400 ms ago, this returns.
        if (now - m_state->lastSync < atMostEvery)
            return;
        // Cleared before the flush, under the lock: a push that finishes meanwhile sets it again
        // and is flushed by a later call.
        m_state->unsynced = false;
        m_state->lastSync = now;
        folder = m_state->folder;
    }
    if (!qv::platform::syncFolderToDisk(folder))
        QV_ERROR(kModule, "print queue: " << folder << " could not be flushed to the disk");
}

void PrintQueueStore::wake()
{
    {
        // The empty lock matters: a waiter holds the mutex from testing stop until it sleeps, so
        // after this it either sees the new stop state or is asleep and gets the notification. The
        // caller changes what stop reads before calling wake.
        std::lock_guard lock(m_state->mutex);
    }
    m_state->wake.notify_all();
}
