#!/usr/bin/env python3
"""Prints the SQL of the demo restaurant: three floors, 40 tables, 60 dishes over four
kitchen stations, condiments, printers, macros, and an evening's open orders (added-dish
markers, takeout, condiments, lines older than the time-out). Order times are relative to
NOW(), so the demo looks the same whenever it is loaded."""
import random

rnd = random.Random(20261218)
out = []
emit = out.append

def q(s):
    return "'" + s.replace("\\", "\\\\").replace("'", "''") + "'"

stations = [(1, "热菜 Hot kitchen"), (2, "凉菜 Cold kitchen"), (3, "烧腊 Grill"), (4, "点心 Dim sum")]
for sid, name in stations:
    emit(f"INSERT INTO print_class VALUES ({sid}, {q(name)});")

dishes = {
    1: [("宫保鸡丁", "Kung Pao Chicken", 48), ("鱼香肉丝", "Yu Xiang Pork", 42), ("麻婆豆腐", "Mapo Tofu", 32),
        ("回锅肉", "Twice-cooked Pork", 46), ("水煮鱼", "Boiled Fish", 88), ("干煸四季豆", "Dry-fried Beans", 36),
        ("糖醋排骨", "Sweet Sour Ribs", 58), ("红烧肉", "Braised Pork Belly", 62), ("青椒土豆丝", "Potato Strips", 26),
        ("西红柿炒蛋", "Tomato Egg", 28), ("辣子鸡", "Chili Chicken", 56), ("蒜蓉西兰花", "Garlic Broccoli", 30),
        ("酸菜鱼", "Pickled Fish", 78), ("东坡肉", "Dongpo Pork", 68), ("清炒时蔬", "Seasonal Greens", 24),
        ("葱爆羊肉", "Scallion Lamb", 66), ("地三鲜", "Three Treasures", 30), ("蚝油生菜", "Oyster Lettuce", 24)],
    2: [("拍黄瓜", "Smashed Cucumber", 18), ("口水鸡", "Mouth-watering Chicken", 42), ("凉拌木耳", "Wood Ear Salad", 22),
        ("皮蛋豆腐", "Century Egg Tofu", 24), ("夫妻肺片", "Beef Slices in Chili", 46), ("凉拌海带", "Kelp Salad", 18),
        ("蒜泥白肉", "Garlic Pork", 38), ("老醋花生", "Vinegar Peanuts", 16), ("糖拌番茄", "Sugared Tomato", 16),
        ("手撕包菜", "Torn Cabbage", 22), ("凉皮", "Cold Noodles", 20), ("卤牛肉", "Spiced Beef", 52)],
    3: [("叉烧", "Char Siu", 58), ("烧鸭", "Roast Duck", 68), ("白切鸡", "White Cut Chicken", 62),
        ("烧肉", "Crispy Pork", 60), ("豉油鸡", "Soy Sauce Chicken", 58), ("烤羊排", "Grilled Lamb Ribs", 98),
        ("烤鸡翅", "Grilled Wings", 36), ("蜜汁烤鸭", "Honey Duck", 72), ("烤生蚝", "Grilled Oysters", 48),
        ("烤茄子", "Grilled Eggplant", 22), ("羊肉串", "Lamb Skewers", 30), ("烤鱿鱼", "Grilled Squid", 38),
        ("卤水拼盘", "Marinated Platter", 78), ("椒盐排骨", "Salt Pepper Ribs", 56), ("烤玉米", "Grilled Corn", 14)],
    4: [("虾饺", "Har Gow", 28), ("烧卖", "Siu Mai", 26), ("叉烧包", "BBQ Pork Bun", 22), ("肠粉", "Rice Roll", 24),
        ("小笼包", "Xiaolongbao", 30), ("蛋挞", "Egg Tart", 18), ("流沙包", "Custard Bun", 22), ("春卷", "Spring Roll", 20),
        ("萝卜糕", "Turnip Cake", 20), ("凤爪", "Chicken Feet", 24), ("马拉糕", "Sponge Cake", 16), ("芝麻球", "Sesame Ball", 16),
        ("糯米鸡", "Lotus Rice", 26), ("杨枝甘露", "Mango Sago", 28), ("豆浆", "Soy Milk", 8)],
}
menu = []  # (item_id, name1, name2, price, class)
item_id = 1001
for sid in sorted(dishes):
    for n1, n2, price in dishes[sid]:
        menu.append((item_id, n1, n2, price, sid))
        emit(f"INSERT INTO menu_item (item_id, slu_id, nlu, item_name1, item_name2, price_1, print_class, item_type) "
             f"VALUES ({item_id}, {sid}, {q(str(item_id))}, {q(n1)}, {q(n2)}, {price}, {sid}, 0);")
        item_id += 1
condiments = [(9001, "加辣 Extra chili"), (9002, "少盐 Less salt"), (9003, "走葱 No scallion"), (9004, "加蛋 Add egg")]
for cid, name in condiments:
    emit(f"INSERT INTO menu_item (item_id, slu_id, nlu, item_name1, item_name2, price_1, print_class, item_type) "
         f"VALUES ({cid}, 0, {q(str(cid))}, {q(name.split()[0])}, {q(name.split(' ', 1)[1])}, 0, 0, 1);")

emit("INSERT INTO print_devices VALUES (1, 'Pass printer', 2, 80, 0, 0, 0, 0, 0, 0, 'PASS-80', 1);")
emit("INSERT INTO print_devices VALUES (2, 'Kitchen COM', 0, 80, 2, 9600, 0, 8, 1, 0, '', 0);")
emit("INSERT INTO print_devices VALUES (3, 'Bar LPT', 1, 58, 1, 0, 0, 0, 0, 0, '', 0);")
emit("INSERT INTO macros (macros_name, macros_value) VALUES ('ITEM_BAR_CODE', '1');")

floors = [(1, "一楼大厅 Hall"), (2, "二楼包间 Rooms"), (3, "露台 Terrace")]
for fid, name in floors:
    emit(f"INSERT INTO rvc_center VALUES ({fid}, {q(name)}, '', 0, 0);")
tables = []
tid = 1
for fid, count, prefix in [(1, 18, "A"), (2, 12, "B"), (3, 10, "C")]:
    for n in range(1, count + 1):
        tables.append((tid, f"{prefix}{n:02d}", fid))
        emit(f"INSERT INTO `tables` VALUES ({tid}, {q(f'{prefix}{n:02d}')}, {rnd.choice([2, 4, 6, 8])}, 1, '', "
             f"{fid}, {fid}, '', 0, 0, 0);")
        tid += 1

employees = ["Ana", "李明", "Ben", "王芳", "Chen"]
detail_id = 50001
busy = rnd.sample(tables, 24)
for head_no, (table_id, table_name, floor) in enumerate(busy, start=1):
    head_id = 7000 + head_no
    started = rnd.randint(5, 70)
    guests = rnd.randint(1, 8)
    emit(f"INSERT INTO order_head VALUES ({head_id}, {table_id}, {q(table_name)}, {table_id}, "
         f"NOW() - INTERVAL {started} MINUTE, 0, {guests}, {q(rnd.choice(employees))}, {100 + head_no}, '', NULL);")
    lines = rnd.randint(3, 7)
    added_after = rnd.random() < 0.35 and lines >= 4
    takeout = head_no % 6 == 0
    for n in range(lines):
        if added_after and n == lines - 2:
            emit(f"INSERT INTO order_detail (order_detail_id, order_head_id, menu_item_id, order_time, quantity, "
                 f"menu_item_name, is_send) VALUES ({detail_id}, {head_id}, -3, NOW() - INTERVAL 3 MINUTE, 0, '加菜', 1);")
            detail_id += 1
        dish = rnd.choice(menu)
        age = rnd.randint(1, started) if not (added_after and n >= lines - 2) else rnd.randint(1, 3)
        qty = rnd.choice([1, 1, 1, 2, 2, 3, 1.5])
        ready = 0 if rnd.random() > 0.15 else 1
        if ready >= qty:
            ready = 0
        unit = rnd.choice(["份", "份", "例", "0", ""])
        eat = 1 if takeout else 0
        emit(f"INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, check_id, menu_item_id, order_time, "
             f"eat_type, description, quantity, menu_item_name, unit, is_send, product_price) VALUES ({detail_id}, {head_id}, "
             f"{ready}, {100 + head_no}, {dish[0]}, NOW() - INTERVAL {age} MINUTE, {eat}, '', {qty}, {q(dish[1])}, {q(unit)}, 1, {dish[3]});")
        owner = detail_id
        detail_id += 1
        if rnd.random() < 0.2:
            cid, cname = rnd.choice(condiments)
            emit(f"INSERT INTO order_detail (order_detail_id, order_head_id, check_id, menu_item_id, order_time, quantity, "
                 f"menu_item_name, condiment_belong_item, is_send) VALUES ({detail_id}, {head_id}, {100 + head_no}, {cid}, "
                 f"NOW() - INTERVAL {age} MINUTE, 1, {q(cname.split()[0])}, {owner}, 1);")
            detail_id += 1
print("\n".join(out))
