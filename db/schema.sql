-- The part of the POS schema the station reads and writes (MySQL dialect, utf8mb4).
-- Current orders live in order_head / order_detail; the POS moves them to the history
-- tables at day end, so each history table has exactly the columns of its current twin.

CREATE TABLE order_head (
  order_head_id      INT NOT NULL PRIMARY KEY,
  table_id           INT NOT NULL DEFAULT 0,
  table_name         VARCHAR(64) NOT NULL DEFAULT '',
  raw_talbe          INT NOT NULL DEFAULT 0,
  order_start_time   DATETIME NULL,
  should_amount      DECIMAL(12,2) NOT NULL DEFAULT 0,
  customer_num       INT NOT NULL DEFAULT 0,
  open_employee_name VARCHAR(64) NOT NULL DEFAULT '',
  check_number       INT NOT NULL DEFAULT 0,
  check_name         VARCHAR(64) NOT NULL DEFAULT '',
  kds_time           DATETIME NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE history_order_head LIKE order_head;

CREATE TABLE order_detail (
  order_detail_id       INT NOT NULL PRIMARY KEY,
  order_head_id         INT NOT NULL DEFAULT 0,
  ready_qty             DECIMAL(12,6) NOT NULL DEFAULT 0,
  end_time              DATETIME NULL,
  check_id              INT NOT NULL DEFAULT 0,
  menu_item_id          INT NOT NULL DEFAULT 0,
  order_time            DATETIME NULL,
  eat_type              INT NOT NULL DEFAULT 0,
  description           VARCHAR(255) NOT NULL DEFAULT '',
  quantity              DECIMAL(12,3) NOT NULL DEFAULT 0,
  menu_item_name        VARCHAR(255) NOT NULL DEFAULT '',
  unit                  VARCHAR(32) NOT NULL DEFAULT '',
  condiment_belong_item INT NOT NULL DEFAULT 0,
  is_send               TINYINT NOT NULL DEFAULT 1,
  product_price         DECIMAL(12,2) NOT NULL DEFAULT 0,
  is_return_item        TINYINT NOT NULL DEFAULT 0,
  KEY order_detail_open (end_time, order_time),
  KEY order_detail_head (order_head_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE history_order_detail LIKE order_detail;

CREATE TABLE menu_item (
  item_id     INT NOT NULL PRIMARY KEY,
  slu_id      INT NOT NULL DEFAULT 0,
  nlu         VARCHAR(32) NOT NULL DEFAULT '',
  item_name1  VARCHAR(255) NOT NULL DEFAULT '',
  item_name2  VARCHAR(255) NOT NULL DEFAULT '',
  price_1     DECIMAL(12,2) NOT NULL DEFAULT 0,
  print_class INT NOT NULL DEFAULT 0,
  item_type   INT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE print_class (
  print_class_id   INT NOT NULL PRIMARY KEY,
  print_class_name VARCHAR(64) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE print_devices (
  print_device_id    INT NOT NULL PRIMARY KEY,
  print_device_name  VARCHAR(64) NOT NULL DEFAULT '',
  check_info_print   SMALLINT NOT NULL DEFAULT 2,
  paper_width        SMALLINT NOT NULL DEFAULT 80,
  com_port           SMALLINT NOT NULL DEFAULT 0,
  baud_rate          SMALLINT NOT NULL DEFAULT 0,
  parity_type        SMALLINT NOT NULL DEFAULT 0,
  num_data_bit       SMALLINT NOT NULL DEFAULT 0,
  num_stop_bits      SMALLINT NOT NULL DEFAULT 0,
  flow_control       SMALLINT NOT NULL DEFAULT 0,
  printer_name       VARCHAR(128) NOT NULL DEFAULT '',
  print_table_number INT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE rvc_center (
  rvc_center_id     INT NOT NULL PRIMARY KEY,
  rvc_center_name   VARCHAR(64) NOT NULL DEFAULT '',
  cc_voucher_header VARCHAR(64) NOT NULL DEFAULT '',
  consumption_limit DECIMAL(12,2) NOT NULL DEFAULT 0,
  row_menu_printer  INT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tables` (
  table_id          INT NOT NULL PRIMARY KEY,
  table_name        VARCHAR(64) NOT NULL DEFAULT '',
  seat_num          INT NOT NULL DEFAULT 0,
  table_status      INT NOT NULL DEFAULT 1,
  description       VARCHAR(255) NOT NULL DEFAULT '',
  rvc_center_id     INT NOT NULL DEFAULT 0,
  floor             INT NOT NULL DEFAULT 0,
  icon              VARCHAR(64) NOT NULL DEFAULT '',
  consumption_limit DECIMAL(12,2) NOT NULL DEFAULT 0,
  row_menu_printer  INT NOT NULL DEFAULT 0,
  party_table       INT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE macros (
  macros_id    INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  macros_name  VARCHAR(64) NOT NULL,
  macros_value VARCHAR(64) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE print_task (
  id     INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  data   MEDIUMTEXT NOT NULL,
  `time` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
