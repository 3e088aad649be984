-- A small restaurant for tests: two kitchen stations, a handful of dishes, two condiments,
-- three open orders. Times are relative to NOW().
INSERT INTO print_class VALUES (3, 'Hot kitchen'), (5, 'Cold kitchen'), (7, 'Bar');
INSERT INTO menu_item (item_id, slu_id, nlu, item_name1, item_name2, price_1, print_class, item_type) VALUES
  (101, 1, '101', '宫保鸡丁', 'Kung Pao Chicken', 48, 3, 0),
  (102, 1, '102', '麻婆豆腐', 'Mapo Tofu', 32, 3, 0),
  (103, 1, '103', '拍黄瓜', 'Smashed Cucumber', 18, 5, 0),
  (104, 1, '104', '凉皮', 'Cold Noodles', 20, 5, 0),
  (105, 1, '105', 'Lemonade', 'Lemonade', 12.5, 7, 0),
  (901, 0, '901', '加辣', 'Extra chili', 0, 0, 1),
  (902, 0, '902', '走葱', 'No scallion', 0, 0, 1);
INSERT INTO print_devices VALUES
  (1, 'Pass printer', 2, 80, 0, 0, 0, 0, 0, 0, 'PASS-80', 1),
  (2, 'Kitchen COM', 0, 80, 2, 9600, 0, 8, 1, 0, '', 0);
INSERT INTO macros (macros_name, macros_value) VALUES ('ITEM_BAR_CODE', '1');
INSERT INTO rvc_center VALUES (1, 'Hall', '', 0, 0), (2, 'Terrace', '', 0, 0);
INSERT INTO `tables` VALUES
  (1, 'A01', 4, 1, '', 1, 1, '', 0, 0, 0),
  (2, 'A02', 2, 2, '', 1, 1, '', 0, 0, 0),
  (3, 'T01', 6, 1, '', 2, 2, '', 0, 0, 0);
INSERT INTO order_head VALUES
  (501, 1, 'A01', 1, NOW() - INTERVAL 50 MINUTE, 120, 4, 'Ana', 11, '', NULL),
  (502, 2, 'A02', 2, NOW() - INTERVAL 20 MINUTE, 64, 2, 'Ben', 12, 'Window', NULL),
  (503, 3, 'T01', 3, NOW() - INTERVAL 5 MINUTE, 20, 1, 'Ana', 13, '', NULL);
INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, menu_item_id, order_time, eat_type,
                          description, quantity, menu_item_name, unit, condiment_belong_item, is_send, product_price) VALUES
  (1001, 501, 0, 101, NOW() - INTERVAL 45 MINUTE, 0, '', 2, '宫保鸡丁', '份', 0, 1, 48),
  (1002, 501, 0, 901, NOW() - INTERVAL 45 MINUTE, 0, '', 1, '加辣', '', 1001, 1, 0),
  (1003, 501, 1, 103, NOW() - INTERVAL 45 MINUTE, 0, '', 3, '拍黄瓜', '份', 0, 1, 18),
  (1004, 501, 0, -3, NOW() - INTERVAL 10 MINUTE, 0, '', 0, '加菜', '', 0, 1, 0),
  (1005, 501, 0, 102, NOW() - INTERVAL 10 MINUTE, 0, 'Fast', 1, '麻婆豆腐', '', 0, 1, 32),
  (1006, 502, 0, 101, NOW() - INTERVAL 15 MINUTE, 0, '', 1, '宫保鸡丁', '份', 0, 1, 48),
  (1007, 502, 0, 104, NOW() - INTERVAL 15 MINUTE, 0, '', 1.5, '凉皮', '0', 0, 1, 20),
  (1008, 502, 0, 105, NOW() - INTERVAL 15 MINUTE, 0, '', 2, 'Lemonade', '', 0, 0, 12.5),
  (1009, 503, 0, 104, NOW() - INTERVAL 2 MINUTE, 1, '', 1, '凉皮', '份', 0, 1, 20);
