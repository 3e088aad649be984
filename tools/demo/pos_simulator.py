#!/usr/bin/env python3
"""The point-of-sale side of the demo restaurant: every few seconds it opens an order on a free
table or adds lines to an open one, in the POS database the station reads. Lines come from all
four kitchen stations, now and then with a condiment or after an added-dish marker (-3, 加菜);
every sixth order is takeout. Some lines are entered as ordered shortly before the time-out, so
they turn late while the demo runs, and now and then the POS side serves a line itself.
Like a POS it keeps the floor up to date: a table with an open order is occupied (3) and its
order carries the amount and the guests; now and then a table asks for the bill (paying, 4)
and later leaves (free, 1), and a free table is reserved (2) until its guests arrive.

The same seed gives the same evening (the pace follows the clock, the choices do not).

    pos_simulator.py [--seed N] [--speed X] [--seconds S] [--timeout-minutes M]

The server is the one scripts/posdb.sh started (QV_DB_* of its env.sh)."""
import argparse
import random
import sys
import time

from posdb_client import PosDb, quote

EMPLOYEES = ["Ana", "李明", "Ben", "王芳", "Chen"]
UNITS = ["份", "份", "例", ""]
FREE, RESERVED, OCCUPIED, PAYING = 1, 2, 3, 4
DESCRIPTIONS = ["", "", "", "", "快 Fast", "打包 To go"]


class Restaurant:
    def __init__(self, db, rnd, timeout_minutes, log):
        self.db, self.rnd, self.timeout, self.log = db, rnd, timeout_minutes, log
        rows = db.run("SELECT item_id, item_name1, price_1, print_class, item_type FROM menu_item ORDER BY item_id;")
        self.dishes = [(int(r[0]), r[1], r[2], int(r[3])) for r in rows if r[4] == "0"]
        self.condiments = [(int(r[0]), r[1]) for r in rows if r[4] == "1"]
        self.stations = sorted({d[3] for d in self.dishes})
        self.tables = [(int(r[0]), r[1]) for r in db.run("SELECT table_id, table_name FROM `tables` ORDER BY table_id;")]
        busy = db.run("SELECT DISTINCT h.table_id FROM order_head h JOIN order_detail d ON d.order_head_id = h.order_head_id "
                      "WHERE d.end_time IS NULL;")
        self.busy = {int(r[0]) for r in busy}
        open_dishes = db.run("SELECT DISTINCT menu_item_id FROM order_detail WHERE end_time IS NULL;")
        # Dishes nobody has ordered yet come first, so new dish buttons appear on the board.
        on_board = {int(r[0]) for r in open_dishes}
        self.fresh = [d for d in self.dishes if d[0] not in on_board]
        rnd.shuffle(self.fresh)
        self.next_head = int(db.run("SELECT GREATEST(COALESCE(MAX(order_head_id), 0), 7999) + 1 FROM order_head;")[0][0])
        self.next_line = int(db.run("SELECT GREATEST(COALESCE(MAX(order_detail_id), 0), 79999) + 1 FROM order_detail;")[0][0])
        self.orders = []      # (order_head_id, table_name, check_number, takeout) opened by this run
        # Orders of the evening by table (the newest), from the data the run starts with too.
        self.head_of_table = {}
        for r in db.run("SELECT table_id, MAX(order_head_id) FROM order_head GROUP BY table_id;"):
            if int(r[0]) in self.busy:
                self.head_of_table[int(r[0])] = int(r[1])
        self.paying = set()
        self.our_lines = []   # order lines of this run the POS side may serve itself
        self.station_turn = 0

    def pick_dish(self):
        if self.fresh:
            return self.fresh.pop()
        station = self.stations[self.station_turn % len(self.stations)]
        self.station_turn += 1
        return self.rnd.choice([d for d in self.dishes if d[3] == station])

    def line_sql(self, head, check, dish, takeout, age_seconds):
        qty = self.rnd.choice([1, 1, 1, 2, 2, 3, 1.5])
        line_id = self.next_line
        self.next_line += 1
        sql = [f"INSERT INTO order_detail (order_detail_id, order_head_id, check_id, menu_item_id, order_time, eat_type, "
               f"description, quantity, menu_item_name, unit, is_send, product_price) VALUES ({line_id}, {head}, {check}, "
               f"{dish[0]}, NOW() - INTERVAL {age_seconds} SECOND, {1 if takeout else 0}, "
               f"{quote(self.rnd.choice(DESCRIPTIONS))}, {qty}, {quote(dish[1])}, {quote(self.rnd.choice(UNITS))}, 1, {dish[2]});"]
        text = f"{dish[1]} x{qty:g}"
        if self.condiments and self.rnd.random() < 0.25:
            cid, cname = self.rnd.choice(self.condiments)
            sql.append(f"INSERT INTO order_detail (order_detail_id, order_head_id, check_id, menu_item_id, order_time, "
                       f"quantity, menu_item_name, condiment_belong_item, is_send) VALUES ({self.next_line}, {head}, {check}, "
                       f"{cid}, NOW() - INTERVAL {age_seconds} SECOND, 1, {quote(cname)}, {line_id}, 1);")
            self.next_line += 1
            text += f" +{cname}"
        self.our_lines.append(line_id)
        return sql, text

    def age(self):
        """Most lines are ordered just now; one in five was keyed in late and is about to time out."""
        if self.rnd.random() < 0.2:
            left = self.rnd.randint(5, 40)
            return self.timeout * 60 - left, f" (this dish keyed in late: late in {left} s)"
        return 0, ""

    def amount_sql(self, head):
        """The order's amount as the POS keeps it: what its dishes cost so far."""
        return (f"UPDATE order_head SET should_amount = (SELECT COALESCE(SUM(quantity * product_price), 0) "
                f"FROM order_detail WHERE order_head_id = {head} AND menu_item_id > 0) WHERE order_head_id = {head};")

    def status_sql(self, table_id, status):
        return f"UPDATE `tables` SET table_status = {status} WHERE table_id = {table_id};"

    def set_up_floor(self):
        """The floor as the evening found it: the tables with open orders occupied, their
        orders with amounts, two of them paying, a few free tables reserved."""
        sql = [f"UPDATE `tables` SET table_status = {FREE};"]
        for table_id, head in sorted(self.head_of_table.items()):
            sql += [self.status_sql(table_id, OCCUPIED), self.amount_sql(head)]
        for table_id in self.rnd.sample(sorted(self.head_of_table), min(2, len(self.head_of_table))):
            sql.append(self.status_sql(table_id, PAYING))
            self.paying.add(table_id)
        free = [t[0] for t in self.tables if t[0] not in self.busy]
        for table_id in self.rnd.sample(free, min(3, len(free))):
            sql.append(self.status_sql(table_id, RESERVED))
        self.db.run("\n".join(sql))
        self.log(f"floor: {len(self.head_of_table)} tables occupied ({len(self.paying)} paying), "
                 f"{min(3, len(free))} reserved")

    def open_order(self):
        free = [t for t in self.tables if t[0] not in self.busy]
        if not free:
            return self.add_lines()
        table = self.rnd.choice(free)
        self.busy.add(table[0])
        head, check = self.next_head, 500 + self.next_head % 1000
        self.next_head += 1
        takeout = len(self.orders) % 6 == 5
        guests = self.rnd.randint(1, 8)
        sql = [f"INSERT INTO order_head VALUES ({head}, {table[0]}, {quote(table[1])}, {table[0]}, NOW(), 0, {guests}, "
               f"{quote(self.rnd.choice(EMPLOYEES))}, {check}, '', NULL);", self.status_sql(table[0], OCCUPIED)]
        self.head_of_table[table[0]] = head
        texts = []
        for _ in range(self.rnd.randint(2, 4)):
            age, note = self.age()
            lines, text = self.line_sql(head, check, self.pick_dish(), takeout, age)
            sql += lines
            texts.append(text + note)
        sql.append(self.amount_sql(head))
        self.db.run("\n".join(sql))
        self.orders.append((head, table[1], check, takeout))
        self.log(f"order {head} opened at table {table[1]}{' (takeout)' if takeout else ''}: " + ", ".join(texts))

    def add_lines(self):
        if not self.orders:
            return self.open_order()
        head, table, check, takeout = self.rnd.choice(self.orders)
        sql = []
        marker = self.rnd.random() < 0.6
        if marker:
            sql.append(f"INSERT INTO order_detail (order_detail_id, order_head_id, menu_item_id, order_time, quantity, "
                       f"menu_item_name, is_send) VALUES ({self.next_line}, {head}, -3, NOW(), 0, '加菜', 1);")
            self.next_line += 1
        texts = []
        for _ in range(self.rnd.randint(1, 2)):
            lines, text = self.line_sql(head, check, self.pick_dish(), takeout, 0)
            sql += lines
            texts.append(text)
        sql.append(self.amount_sql(head))
        self.db.run("\n".join(sql))
        self.log(f"order {head} at table {table}: {'added dishes ' if marker else ''}" + ", ".join(texts))

    def serve_from_pos(self):
        if not self.our_lines:
            return
        line = self.our_lines.pop(self.rnd.randrange(len(self.our_lines)))
        self.db.run(f"UPDATE order_detail SET ready_qty = quantity, end_time = NOW() "
                    f"WHERE order_detail_id = {line} AND end_time IS NULL;")
        self.log(f"line {line} served at the POS")

    def ask_for_the_bill(self):
        seated = sorted(t for t in self.head_of_table if t not in self.paying)
        if not seated:
            return
        table_id = self.rnd.choice(seated)
        self.paying.add(table_id)
        self.db.run(self.status_sql(table_id, PAYING))
        self.log(f"table {self.name_of(table_id)} asks for the bill")

    def leave(self):
        """A paying table has paid: its guests leave and the table is free (its order stays on
        the board until its dishes are served, as on a real evening)."""
        if not self.paying:
            return
        table_id = self.rnd.choice(sorted(self.paying))
        self.paying.discard(table_id)
        self.head_of_table.pop(table_id, None)
        self.busy.discard(table_id)
        self.db.run(self.status_sql(table_id, FREE))
        self.log(f"table {self.name_of(table_id)} has paid and is free again")

    def reserve(self):
        free = [t[0] for t in self.tables if t[0] not in self.busy]
        if not free:
            return
        table_id = self.rnd.choice(free)
        self.db.run(self.status_sql(table_id, RESERVED))
        self.log(f"table {self.name_of(table_id)} is reserved")

    def name_of(self, table_id):
        return next((t[1] for t in self.tables if t[0] == table_id), str(table_id))

    def step(self):
        roll = self.rnd.random()
        if roll < 0.42:
            self.open_order()
        elif roll < 0.78:
            self.add_lines()
        elif roll < 0.9:
            self.serve_from_pos()
        elif roll < 0.95:
            self.ask_for_the_bill()
        elif roll < 0.98:
            self.leave()
        else:
            self.reserve()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, default=20261218)
    parser.add_argument("--log", help="also append every line of the log to this file")
    parser.add_argument("--speed", type=float, default=1.0, help="2 makes the evening twice as busy")
    parser.add_argument("--seconds", type=float, default=0, help="stop after this long (0: until ended)")
    parser.add_argument("--interval", type=float, default=6.0, help="seconds between two events at speed 1")
    parser.add_argument("--timeout-minutes", type=int, default=20, help="the station's TimeOut setting")
    args = parser.parse_args()
    if args.speed <= 0:
        parser.error("--speed must be above 0")

    log_file = open(args.log, "a", encoding="utf-8") if args.log else None

    def log(text):
        line = time.strftime("%H:%M:%S ") + "pos: " + text
        print(line, flush=True)
        if log_file:
            log_file.write(line + "\n")
            log_file.flush()

    rnd = random.Random(args.seed)
    restaurant = Restaurant(PosDb.from_environment(), rnd, args.timeout_minutes, log)
    restaurant.set_up_floor()
    log(f"{len(restaurant.dishes)} dishes, {len(restaurant.tables)} tables, seed {args.seed}, speed {args.speed:g}")
    started = time.monotonic()
    # The first order comes at once, so a short demo shows new dishes early.
    pause = 1.0 / args.speed
    while not args.seconds or time.monotonic() - started < args.seconds:
        time.sleep(pause)
        try:
            restaurant.step()
        except RuntimeError as error:
            log(f"database: {error}")
        pause = args.interval * rnd.uniform(0.5, 1.5) / args.speed
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.exit(0)
