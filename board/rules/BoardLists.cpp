/*
 * Rebuilds the board's in-memory lists from the order lines read and keeps them in step when
 * something is served. A rebuild first hangs the lines onto their dishes and orders and sums what
 * is unserved; those totals then decide which dish and order buttons are made, so the attaching
 * has to come first. Dishes, orders and the main line list share line records through handles, so
 * a change to a shared record shows in its other holders too. Serving is handled on two levels by
 * separate calls: the button records, and the lines and totals beneath them.
 */
#include "board/rules/BoardLists.h"

#include "app/Guard.h"
#include "app/Log.h"
#include "board/rules/ButtonBuilders.h"
#include "board/rules/Numbers.h"
#include "board/rules/OrderRules.h"

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace board {

using qv::FormatG;
using qv::ToDouble;
using qv::ToInt;

// The float tolerance matters for small amounts only: when both values are 16 or more,
// neighbouring floats lie about 0.0000019 apart, so just equal values pass.
bool ServingCompletes(float served, float unserved)
{
    return std::fabs(served - unserved) < 0.000001f;
}

void CopyButtonList(ButtonList& from, ButtonList& to)
{
    QV_GUARD_VOID("CQuorvelDlg::CopyButtonList", [&] {
        // The two arguments must be different lists: clearing the target would otherwise empty the
        // source before it is read.
        to.clear();
        // `from` is emptied below, so its texts and lines move instead of being copied.
        for (ButtonInfo& record : from) {
            ButtonInfo copy;
            copy.id = record.id;
            copy.captionColour = record.captionColour;
            copy.fontHeight = record.fontHeight;
            copy.left = record.left;
            copy.top = record.top;
            copy.width = record.width;
            copy.height = record.height;
            copy.page = record.page;
            copy.picture = std::move(record.picture);
            copy.selected = record.selected;
            copy.lines = std::move(record.lines);
            to.push_back(std::move(copy));
        }
        from.clear();
    });
}

namespace {

// Finds a line of an order's list by order_detail_id without scanning the list: one index
// over every order, seeded with the lines the orders already hold (the first of an id wins).
class OrderLineIndex {
public:
    // The key pairs the order's address with the line id, so the same id in two orders stays two
    // entries. Stored positions hold only while lines are appended or replaced in place; erasing
    // one would shift those after it.
    OrderLineIndex(const OrderHeadMap& orders, size_t expectedLines)
    {
        m_positions.reserve(static_cast<qsizetype>(expectedLines));
        for (const auto& [id, order] : orders)
            for (size_t i = 0; i < order.lines.size(); ++i) {
                Key key(&order, order.lines[i].order_detail_id);
                if (!m_positions.contains(key))
                    m_positions.insert(std::move(key), static_cast<qsizetype>(i));
            }
    }
    // Position of the line in order.lines, or -1.
    qsizetype find(const OrderHeadInfo& order, const QString& orderDetailId) const
    {
        return m_positions.value(Key(&order, orderDetailId), -1);
    }
    void added(const OrderHeadInfo& order, const QString& orderDetailId, qsizetype position)
    {
        m_positions.insert(Key(&order, orderDetailId), position);
    }

private:
    using Key = std::pair<const OrderHeadInfo*, QString>;
    QHash<Key, qsizetype> m_positions;
};

// The dishes of this station and the orders by their text ids, looked up once per line
// by hash instead of walking the ordered maps.
struct AttachTargets {
    // The values point into the maps of the state, so no dish or order may be removed from those
    // maps while this object is in use.
    QHash<QString, MenuItemInfo*> stationDishes;  // dishes of a print class of this station
    QHash<QString, OrderHeadInfo*> orders;

    explicit AttachTargets(BoardState& state)
    {
        stationDishes.reserve(static_cast<qsizetype>(state.m_d_MenuItem.size()));
        // Dishes outside this station's print classes are left out, so a later lookup gives null
        // for a foreign dish just as for an unknown one.
        for (auto& [id, dish] : state.m_d_MenuItem)
            if (IsThisDishInPrintClass(state, dish.print_class))
                stationDishes.insert(id, &dish);
        orders.reserve(static_cast<qsizetype>(state.m_OrderHeadMap.size()));
        for (auto& [id, order] : state.m_OrderHeadMap)
            orders.insert(id, &order);
    }
};

void attachToOrder(OrderLineIndex& index, OrderHeadInfo& order, const OrderDetailList::Handle& record, int menuItem,
                   double unserved)
{
    const OrderDetailInfo& line = *record;
    const qsizetype position = index.find(order, line.order_detail_id);
    if (position >= 0) {
        // A repeated line id takes over the earlier line's position; the list does not grow and
        // the order's total is not added to again.
        order.lines.setHandle(static_cast<size_t>(position), record);
        return;
    }
    order.lines.pushHandle(record);
    // Registered at once, so a later line with the same id in the same run finds this one instead
    // of being appended.
    index.added(order, line.order_detail_id, static_cast<qsizetype>(order.lines.size() - 1));
    // Marker lines (negative ids) and id 0 join the list but do not count towards the total. The
    // total is a number here, without the text rounding that dishes get.
    if (menuItem > 0)
        order.notServedQuantity += unserved;
}

}  // namespace

void AttachLinesToDishesAndOrders(BoardState& state, const OrderDetailList& lines)
{
    QV_GUARD_VOID("CQuorvelDlg::DishesListAddAllItem", [&] {
        // Built before any line is attached, so it is seeded from what the orders held on entry;
        // attachToOrder keeps it current from then on.
        OrderLineIndex index(state.m_OrderHeadMap, lines.size());
        AttachTargets targets(state);
        // First pass: where each line goes, so every dish's and order's list is sized once.
        struct Placement {
            int menuItem = 0;
            MenuItemInfo* dish = nullptr;
            OrderHeadInfo* order = nullptr;
        };
        // Runs parallel to `lines` by position: entry n belongs to line n in both passes, so the
        // list must not change in between.
        std::vector<Placement> placements(lines.size());
        // Dishes and orders share this one count map, which works because it is keyed by address
        // and separate live objects never share one.
        std::unordered_map<const void*, size_t> added;
        size_t n = 0;
        for (const OrderDetailInfo& line : lines) {
            Placement& place = placements[n++];
            place.menuItem = ToInt(line.menu_item_id);
            // A negative id marks a line that is no dish; it skips the dish and condiment tests
            // and goes straight to the order lookup.
            if (place.menuItem >= 0) {
                // Leaving early keeps both pointers null, and the second pass skips such a line
                // altogether.
                if (ToInt(line.condiment_belong_item) >= 1)
                    continue;  // condiment of another line
                place.dish = targets.stationDishes.value(line.menu_item_id, nullptr);
                if (!place.dish)
                    continue;  // missing dish or one of another station
                ++added[place.dish];
            }
            place.order = targets.orders.value(line.order_head_id, nullptr);  // a marker line: its order only
            // Lines that will replace an earlier one are counted too, so the space reserved for an
            // order is an upper bound.
            if (place.order)
                ++added[place.order];
        }
        for (auto& [id, dish] : state.m_d_MenuItem)
            if (const auto it = added.find(&dish); it != added.end())
                dish.lines.reserve(dish.lines.size() + it->second);
        for (auto& [id, order] : state.m_OrderHeadMap)
            if (const auto it = added.find(&order); it != added.end())
                order.lines.reserve(order.lines.size() + it->second);

        // A dish's unserved total is kept as "%g" text, rounded to it after every line. While
        // the running sum is a whole number below a million that rounding changes nothing, so
        // the text is made only when it would, and once at the end.
        struct RunningTotal {
            double value = 0.0;
            bool textCurrent = true;
        };
        std::unordered_map<MenuItemInfo*, RunningTotal> totals;
        totals.reserve(static_cast<size_t>(targets.stationDishes.size()));
        for (n = 0; n < lines.size(); ++n) {
            const Placement& place = placements[n];
            if (!place.dish && !place.order)
                continue;
            // The dish and the order refer to the line's one record.
            const OrderDetailList::Handle& record = lines.handle(n);
            const OrderDetailInfo& line = *record;
            // With quantity 3 and ready 1 this is 2, the amount added to the dish's total and, for
            // a newly attached dish line, to the order's.
            const double unserved = ToDouble(line.quantity) - ToDouble(line.ready_qty);
            if (place.dish) {
                MenuItemInfo& item = *place.dish;
                item.lines.pushHandle(record);
                // The first line of a dish seeds the sum from the text the dish already has, so
                // attaching adds to an existing total and does not restart it.
                auto [it, first] = totals.try_emplace(&item);
                RunningTotal& total = it->second;
                if (first)
                    total.value = ToDouble(item.notServedQuantity);
                const double sum = total.value + unserved;
                // A sum of 7 stays a number and its text is put off. A sum of 2.3333333 is not
                // whole, so it becomes "2.33333" and the next line adds to 2.33333, just as if the
                // text had been rewritten after each line.
                if (std::fabs(sum) < 1e6 && std::trunc(sum) == sum) {
                    total.value = sum;
                    total.textCurrent = false;
                } else {
                    item.notServedQuantity = FormatG(sum);
                    total.value = ToDouble(item.notServedQuantity);
                    total.textCurrent = true;
                }
            }
            if (place.order)
                attachToOrder(index, *place.order, record, place.menuItem, unserved);
        }
        // Writes the totals whose text was put off. Dishes that received no line have no entry
        // here and keep the text they had.
        for (auto& [item, total] : totals)
            if (!total.textCurrent)
                item->notServedQuantity = FormatG(total.value);
    });
}

void CreateDishButtons(BoardState& state)
{
    // Reads the total back from its text, so this must follow the attaching step, whose last act
    // is to write the texts still outstanding. A total of zero or less gives no button.
    QV_GUARD_VOID("CQuorvelDlg::DishesListAddAllItem", [&] {
        const SelectedById carry(state.m_d_ShowDishButton);
        for (const auto& [id, dish] : state.m_d_MenuItem)
            if (ToDouble(dish.notServedQuantity) > 0)
                CreateOneDishImage(state, dish, &carry);
    });
}

void CreateOrderHeadButtons(BoardState& state)
{
    QV_GUARD_VOID("CQuorvelDlg::DishesListAddAllItem", [&] {
        // Moves the old records to the backup list first: the selections carried over are then
        // read from there, while m_d_OrderHeadButton starts empty for the new records.
        CopyButtonList(state.m_d_OrderHeadButton, state.m_d_OrderHeadButtonBak);
        const SelectedById carry(state.m_d_OrderHeadButtonBak);
        // The tolerance keeps out totals that are zero but for rounding: 0.0000005 left over from
        // subtractions makes no record.
        for (const auto& [id, order] : state.m_OrderHeadMap)
            if (order.notServedQuantity > kServedTolerance)
                CreateOneOrderHeadImage(state, order, &carry);
        state.m_bAllTableSelected = 0;
        state.m_bAllTableDishSelected = 0;
    });
}

void CreateTimeOutImage(BoardState& state, OrderDetailList& lines)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateTimeOutImage", [&] {
        state.m_d_TimeOutButton.clear();
        // The id test stands first, so marker lines never reach the time-out check, which takes
        // the line as non-const.
        for (OrderDetailInfo& line : lines)
            if (ToInt(line.menu_item_id) >= 0 && IsOrderDetailTimeOut(state, line))
                CreateOneTimeOutImage(state, line);
    });
}

void CreateTimeOutImage(BoardState& state, const FilteredLineRefs& lines)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateTimeOutImage", [&] {
        state.m_d_TimeOutButton.clear();
        // Works through pointers to const lines and so uses IsOrderDetailLate, which accepts a
        // const line, in place of the check in the overload above.
        for (const OrderDetailInfo* line : lines)
            if (ToInt(line->menu_item_id) >= 0 && IsOrderDetailLate(state, *line))
                CreateOneTimeOutImage(state, *line);
    });
}

void CreateAddDishImage(BoardState& state)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateAddDishImage", [&] {
        state.m_d_AddDishButton.clear();
        for (const auto& [id, order] : state.m_OrderHeadMap) {
            // Written as a negated "greater than", so a total that is not a number is skipped as
            // well.
            if (!(order.notServedQuantity > kServedTolerance))
                continue;
            bool afterMarker = false;
            // Depends on the order of the lines. Once a -3 or -4 marker is met the flag stays set
            // for the rest of the order: ids 12, -3, 15, -4, 18 give images for 15 and 18. The
            // flag starts afresh with the next order.
            for (const OrderDetailInfo& line : order.lines) {
                const int menuItem = ToInt(line.menu_item_id);
                if (menuItem == -3 || menuItem == -4)
                    afterMarker = true;
                else if (afterMarker && menuItem > 0)
                    CreateOneAddDishImage(state, line);
            }
        }
    });
}

namespace {

// The lines EraseCompletedOrder and EraseNoDishOrder would leave, without a copy.
void createTakeOutButtons(BoardState& state, const OrderDetailInfo& line)
{
    // Both CreateTakeOutImage overloads choose through this one test: no end time yet, not a
    // marker line, and an eat type above 0.
    if (line.end_time.isEmpty() && ToInt(line.menu_item_id) >= 0 && ToInt(line.eat_type) > 0)
        CreateOneTakeOutImage(state, line);
}

}  // namespace

void CreateTakeOutImage(BoardState& state, const OrderDetailList& lines)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateTakeOutImage", [&] {
        state.m_d_TakeOutButton.clear();
        for (const OrderDetailInfo& line : lines)
            createTakeOutButtons(state, line);
    });
}

void CreateTakeOutImage(BoardState& state, const FilteredLineRefs& lines)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateTakeOutImage", [&] {
        state.m_d_TakeOutButton.clear();
        for (const OrderDetailInfo* line : lines)
            createTakeOutButtons(state, *line);
    });
}

void CreateLineViews(BoardState& state)
{
    // One filtered set serves both the time-out and the take-out fill. It holds pointers to lines,
    // so those lines must stay where they are until the last fill has run.
    QV_GUARD_VOID("CQuorvelDlg::DishesListAddAllItem", [&] {
        // The views read the filtered lines in place; the late marks the copies used to
        // receive were never read again.
        const FilteredLineRefs filtered = FilteredOrderLineRefs(state);
        CreateTimeOutImage(state, filtered);
        // Takes no filtered lines: it walks the orders' own lists, because what counts is a line's
        // place after a marker.
        CreateAddDishImage(state);
        CreateTakeOutImage(state, filtered);
    });
}

void SortDishButtonByID(BoardState& state)
{
    QV_GUARD_VOID("CQuorvelDlg::SortDishButtonByID", [&] {
        // Compares the integer ids; records with equal ids keep the order in which they were
        // built.
        std::stable_sort(state.m_d_DishButton.begin(), state.m_d_DishButton.end(),
                         [](const ButtonInfo& a, const ButtonInfo& b) { return a.id < b.id; });
    });
}

void RebuildFromReadData(BoardState& state, const OrderDetailList& lines)
{
    // The order of the steps is binding: the old dish buttons are set aside first, the attaching
    // produces the totals, the buttons read those totals, and the sort needs the finished dish
    // list.
    QV_GUARD_VOID("CQuorvelDlg::DishesListAddAllItem", [&] {
        QElapsedTimer stage;
        stage.start();
        CopyButtonList(state.m_d_DishButton, state.m_d_DishButtonBak);
        // restart() returns the time since the previous restart, so a tick is the duration in
        // milliseconds of one stage, not the time since the rebuild began.
        QV_INFO("QuorvelDlg", "DishesListAddAllItem  tick1 = " << stage.restart());

        AttachLinesToDishesAndOrders(state, lines);
        QV_INFO("QuorvelDlg", "DishesListAddAllItem  tick5 = " << stage.restart() << " m_d_MenuItem.size = "
                                                              << state.m_d_MenuItem.size() << " m_OrderHeadMap.size = "
                                                              << state.m_OrderHeadMap.size());

        CreateDishButtons(state);
        QV_INFO("QuorvelDlg", "DishesListAddAllItem  tick6 = " << stage.restart() << " m_d_DishButton.size = "
                                                              << state.m_d_DishButton.size());

        CreateOrderHeadButtons(state);
        QV_INFO("QuorvelDlg", "DishesListAddAllItem  tick8 = " << stage.restart() << " m_d_OrderHeadButton.size = "
                                                              << state.m_d_OrderHeadButton.size());

        CreateLineViews(state);
        QV_INFO("QuorvelDlg", "DishesListAddAllItem  tick9 = "
                                  << stage.restart() << " m_d_TimeOutButton.size = " << state.m_d_TimeOutButton.size()
                                  << " m_d_AddDishButton.size = " << state.m_d_AddDishButton.size()
                                  << " m_d_TakeOutButton.size = " << state.m_d_TakeOutButton.size());

        SortDishButtonByID(state);
        QV_INFO("QuorvelDlg", "DishesListAddAllItem  tick10 = " << stage.restart());
    });
}

void RebuildFromReadData(BoardState& state)
{
    // No step changes m_d_Order_detail, so it serves as the working list without a copy.
    RebuildFromReadData(state, state.m_d_Order_detail);
}

QString ElementNumCaption(const QString& text, int count)
{
    if (count <= 0)
        return text;
    // The two-argument arg() fills both places in one pass, so a "%2" inside the text itself is
    // not replaced. "Soup" with 3 gives "Soup (3)".
    return QStringLiteral("%1 (%2)").arg(text, QString::number(count));
}

void CreateTableDishImage(BoardState& state, const QString& dishId, const QString& orderId)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateTableDishImage", [&] {
        if (orderId.isEmpty())
            return;
        // Comes after the test for an empty id but before the lookup: an empty order id leaves the
        // column as it was, while an unknown one leaves it empty.
        state.m_d_TableDishButton.clear();
        const auto found = state.m_OrderHeadMap.find(orderId);
        if (found == state.m_OrderHeadMap.end())
            return;
        const OrderHeadInfo& order = found->second;
        // Two passes over the same lines put the chosen dish at the top; within each group the
        // lines keep the order's own sequence.
        for (const OrderDetailInfo& line : order.lines)
            if (ToInt(line.menu_item_id) >= 0 && line.menu_item_id == dishId &&
                GetNotServedQuantityToFloat(line) > kServedTolerance)
                CreateOneTableDishImage(state, line, true);
        for (const OrderDetailInfo& line : order.lines)
            if (ToInt(line.menu_item_id) >= 0 && line.menu_item_id != dishId &&
                GetNotServedQuantityToFloat(line) > kServedTolerance)
                CreateOneTableDishImage(state, line, false);
    });
}

int DishButtonWidth(const BoardState& state)
{
    // Multiplies before dividing, in long long so the product cannot overflow, and drops the
    // fraction: a client width of 1366 gives 314180 / 1920 = 163.
    return static_cast<int>(static_cast<long long>(state.m_nClientWidth) * 230 / 1920);
}

int OrderHeadButtonWidth(const BoardState& state)
{
    // The same scaling with the narrower column: a client width of 1366 gives 307350 / 1920 = 160.
    return static_cast<int>(static_cast<long long>(state.m_nClientWidth) * 225 / 1920);
}

void RewriteQuantityLine(const BoardState& state, ButtonInfo& record, int buttonWidth, MeasureFont font)
{
    QV_GUARD_VOID("CQuorvelDlg::RewriteQuantityLine", [&] {
        for (ButtonTextLine& line : record.lines) {
            if (line.tag != kTagQuantity)
                continue;
            line.text = qv::QuantityText(record.quantity);
            // Right-aligns with a margin of 5, so the left edge has to be worked out anew when the
            // text changes: button width 163 and text width 40 give 118. The loop ends after the
            // first quantity line.
            line.left = buttonWidth - MeasureText(state, line.text, font) - 5;
            return;
        }
    });
}

void RefreshDishAfterServing(BoardState& state, int index, ButtonList& list, bool& flag)
{
    QV_GUARD_VOID("CQuorvelDlg::RefreshDishAfterServing", [&] {
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned number.
        if (index < 0 || static_cast<size_t>(index) >= list.size())
            return;
        ButtonInfo& record = list[static_cast<size_t>(index)];
        // Relies on `remaining` being up to date before the call. ReduceButtonQuantity sets it on
        // a record that stays, but CopyButtonList does not carry it over.
        if (!record.remaining) {
            // The reference to the record is invalid from here on, so this branch must return
            // without touching it.
            list.erase(list.begin() + index);
            state.currentViewSlot() = 0;
            flag = false;
            return;
        }
        RewriteQuantityLine(state, record, DishButtonWidth(state), MeasureFont::Dish);
    });
}

bool ReduceButtonQuantity(BoardState& state, ButtonList& list, const QString& id, float served, bool& flag)
{
    return QV_GUARD("CQuorvelDlg::ReduceButtonQuantity", false, [&] {
        const int key = ToInt(id);
        // Only the first record with this id is reduced; later ones with the same id are left
        // alone.
        const auto it = std::find_if(list.begin(), list.end(), [&](const ButtonInfo& r) { return r.id == key; });
        if (it == list.end())
            return false;
        // Quantity 3 with 1 served leaves 2: the record stays and its text is rewritten. A
        // remainder of 0.00001 or less counts as nothing left, and the record goes.
        const double left = it->quantity - served;
        if (left > kCoarseTolerance) {
            it->quantity = left;
            it->remaining = true;
            RewriteQuantityLine(state, *it, DishButtonWidth(state), MeasureFont::Dish);
            return true;
        }
        // The record was the grid's selected one.
        if (it->id == state.currentSelectedDishId())
            flag = true;
        list.erase(it);
        return true;
    });
}

void DeleteOneFromOrder_Detail(BoardState& state, const QString& orderDetailId, float served)
{
    QV_GUARD_VOID("CQuorvelDlg::DeleteOneFromOrder_Detail", [&] {
        auto& all = state.m_d_Order_detail;
        // The main list is searched first because its line supplies the quantities and the ids of
        // the dish and order to update; without it nothing is changed.
        const auto found = std::find_if(all.begin(), all.end(),
                                        [&](const OrderDetailInfo& l) { return l.order_detail_id == orderDetailId; });
        if (found == all.end())
            return;
        const double quantity = ToDouble(found->quantity);
        const double ready = ToDouble(found->ready_qty);
        // Taken before any record is altered: the holders can share one record, so reading
        // ready_qty later could give the amount after serving.
        const double unserved = quantity - ready;
        const double s = std::fabs(static_cast<double>(served));
        const bool rest = s < kServedTolerance;
        // With quantity 3, ready 1 and served 1, unserved is 2 and 1 is left, so this is partial.
        // Served 0 means the rest, and served 2 or more finishes the line; in both cases it is
        // false.
        const bool partial = !rest && unserved - s > 0;

        // The dish, the order and m_d_Order_detail usually share the line's record: each
        // record gets its new served amount once.
        std::vector<const OrderDetailInfo*> servedRecords;
        auto serveRecord = [&](OrderDetailInfo& line) {
            // Compares addresses, which are equal for handles to one record. Without this test a
            // ready amount of 1 held in three lists would become 4 instead of 2 after serving 1.
            if (std::find(servedRecords.begin(), servedRecords.end(), &line) != servedRecords.end())
                return;
            servedRecords.push_back(&line);
            line.ready_qty = FormatG(ToDouble(line.ready_qty) + s);
        };

        // The three cases on one holder of the line (the dish or the order): the rest, a
        // part that leaves something, or a part that finishes the line.
        auto reduce = [&](OrderDetailList& lines, auto&& decrease) {
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [&](const OrderDetailInfo& l) { return l.order_detail_id == orderDetailId; });
            if (line == lines.end())
                return;
            if (partial) {
                decrease(s);
                serveRecord(*line);
            } else {
                // Takes off what was unserved, not what was served: serving 5 of an open 2 lowers
                // the total by 2, so an excess does not eat into other lines.
                decrease(unserved);
                lines.erase(line);
            }
        };

        const auto dish = state.m_d_MenuItem.find(found->menu_item_id);
        if (dish != state.m_d_MenuItem.end()) {
            MenuItemInfo& item = dish->second;
            // The dish total is text and is rounded again after the subtraction, whereas the order
            // total below is reduced as a plain number.
            reduce(item.lines, [&](double by) { item.notServedQuantity = FormatG(ToDouble(item.notServedQuantity) - by); });
        }
        const auto order = state.m_OrderHeadMap.find(found->order_head_id);
        if (order != state.m_OrderHeadMap.end()) {
            OrderHeadInfo& head = order->second;
            reduce(head.lines, [&](double by) { head.notServedQuantity -= by; });
        }
        // The main list comes last because `found` supplies the dish and order ids above, and
        // erasing it makes the iterator invalid.
        if (partial)
            serveRecord(*found);
        else
            all.erase(found);
    });
}

}  // namespace board
