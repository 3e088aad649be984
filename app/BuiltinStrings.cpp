#include "app/BuiltinStrings.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {
struct BuiltinEntry {
    int id;
    const char* text;  // UTF-8
};

// The program's own texts (Simplified Chinese), ordered by id.
constexpr BuiltinEntry kBuiltin[] = {
    {101, "关于 Quorvel(&A)..."},  // system-menu item that opens the About box
    {130, " 设置"},  // settings button
    {131, "F5刷新"},  // refresh button (F5)
    {132, "分批"},  // batch serving button
    {133, "F4桌台"},  // tables button (F4)
    {134, "退出"},  // exit
    {135, "菜品"},  // dishes
    {136, "菜品查询"},  // dish search caption
    {137, "超时"},  // timed-out view button
    {138, "加菜"},  // added-dishes view button
    {139, "桌台"},  // tables caption
    {140, "外卖"},  // takeout view button
    {141, "Enter查询"},  // search hint (Enter)
    {142, "F2补印"},  // reprint hint (F2)
    {143, "ESC返回上一界面"},  // back hint (Esc)
    {144, "F4返回菜品列表"},  // back-to-dish-list hint (F4)
    {145, "请输入要查询的桌台号:"},  // table number prompt
    {146, "桌台显示区域"},  // table display area caption
    {147, "菜品名称"},  // column: dish name
    {148, "菜品编码"},  // column: dish code
    {149, "已上数量"},  // column: served quantity
    {150, "规格"},  // column: unit
    {151, "描述"},  // column: description
    {152, "未上数量"},  // column: unserved quantity
    {158, "数据库版本不对，请先在设置界面进行数据库设置,然后重新启动。"},  // database version wrong
    {159, "数据库链接失败，请在设置界面进行数据库设置,然后重新启动。"},  // database connection failed
    {160, "出品控制系统已经起动！"},  // program already running
    {163,
     "数据库链接失败或者版本不对，请先在设置界面进行数据库设置,然后重新启动。"},  // database connection failed or version wrong
    {164, "分批数量超过订单总量"},  // batch quantity exceeds the ordered quantity
    {165, "打印次数是零，请检查\"系统设置界面\"->\"打印次数\"!"},  // print count is zero
    {166, "未选中打印机，请检查\"系统设置界面\"->\"选择打印机\"!"},  // no printer selected
    {167, "重启程序生效！"},  // restart needed for the change
    {168, "选择属性列"},  // choose attribute columns
    {169, "数据库设置"},  // database settings button
    {171, "超时时间(分钟:)"},  // time-out minutes label
    {172, "划菜单打印份数"},  // serving-ticket copies label
    {173, "基本设置"},  // basic settings group
    {174, "选择打印机"},  // choose printer group
    {175, "菜品列表显示设置"},  // dish list display group
    {176, "长菜名显示"},  // long dish name option
    {177, "短菜名显示"},  // short dish name option
    {178, "每行显示个数"},  // items per row
    {179, "菜品明细显示设置"},  // dish detail display group
    {180, "确定"},  // OK
    {181, "取消"},  // Cancel
    {182, "英文"},  // English (language name)
    {183, "简体中文"},  // Simplified Chinese (language name)
    {184, "系统设置页面    Version：24.5.15.80"},  // settings page title with version
    {185, "打印机名称"},  // column: printer name
    {186, "人桌"},  // persons suffix on table buttons
    {187, "切换语言"},  // switch language
    {188, "菜品大类"},  // dish main group
    {189, "打印服务可能未启动"},  // print service may not be running
    {190, "打开端口失败"},  // failed to open the port
    {191, "打印机错误"},  // printer error
    {192, "上盖打开"},  // cover open
    {193, "缺纸"},  // out of paper
    {194, "硬件错误"},  // hardware error
    {195, "其他错误"},  // other error
    {196, "上菜打印"},  // serving print
    {197, "已上菜单"},  // served list
    {198, "未上菜单"},  // unserved list
    {199, "上菜信息"},  // serving information
    {200, "刷新间隔（秒）"},  // refresh interval (seconds) label
    {201, "查询订单范围(小时)"},  // order query range (hours) label
    {202, "选择显示大类"},  // choose displayed main groups
    {203, "服务器IP设置进程已经打开"},  // server settings tool already running
    {204, "上菜管理系统ORB"},  // window title prefix
    {205, "输入菜品数量"},  // enter dish quantity
    {206, "分批上菜数量不能等于0"},  // batch quantity must not be 0
    {207, "分批上菜数量不能小于0"},  // batch quantity must not be below 0
    {208, "撤销完成"},  // undo completion
    {209, "请先设置短名称显示项"},  // set the short-name items first
    {210, "档口名称"},  // column: station name
    {211, "所有"},  // all
    {212, "选择档口"},  // choose station
    {213, "全选"},  // select all
    {214, "完成"},  // complete
    {215, "桌台整单"},  // whole table order
    {216, "上一页"},  // previous page
    {217, "下一页"},  // next page
    {218, "查看"},  // view
    {219, "单个完成"},  // complete single
    {220, "全部"},  // all (view button)
    {221, "切换模式"},  // switch mode
    {222, "桌台模式"},  // table mode
    {223, "订单模式"},  // order mode
    {224, "超时数量"},  // timed-out count
    {225, "全屏显示"},  // full screen option
    {226, "刷新时间不能低于%d秒"},  // refresh time lower bound message
    {227, "分辨率"},  // resolution label
    {228, "这道菜已由其他出品站上过，本次没有写入。看板已刷新。"},  // serving refused, another station was first
    {229, "数据库连接中断（自 %s 起），显示的数量和等待时间可能已过时"},  // outage mark on the board
    {230, "这道菜在收银端已更改（数量变了、已退菜或已删除），本次没有写入。看板已刷新。"},  // serving refused, the POS changed or returned the line
    {231, "这张单已转入历史记录，本次没有写入。看板已刷新，请再上一次。"},  // serving refused, the order moved to the history tables
    {232, "有的菜已不是显示的状态（已被其他出品站更改），没有撤销。列表已刷新。"},  // undo changed nothing for some lines
    {250, "%d 张上菜单未送达打印服务（自 %s 起），正在重试"},  // print backlog notice on the board
    {300, "请输入 %1 到 %2 之间的整数。"},  // range of an integer setting
    {301, "这不是整数。"},  // an integer setting holds other text
    {302, "设置未能保存：无法写入 %1 中的文件，未作任何更改。"},  // settings save failed, with the folder
    {303, "无法启动数据库设置程序 Hostwick。"},  // Hostwick did not start
    {304, "请输入一个数字。"},  // batch quantity is not a number
    {305, "请输入 0 到 99999 之间的数量。"},  // batch quantity out of range
    {340, "出餐速度"},  // report dialog title
    {341, "F6速度"},  // report button on the board (F6)
    {342, "营业日"},  // service day label
    {343, "本站"},  // this station's print classes
    {344, "全部出品站"},  // every print class
    {345, "导出CSV"},  // export as CSV
    {346, "导出HTML"},  // export as HTML
    {347, "关闭"},  // close the report
    {348, "已出行数"},  // lines served
    {349, "已出份数"},  // portions served
    {350, "等待中位数"},  // median wait
    {351, "90%等待"},  // 90th percentile wait
    {352, "超时出品"},  // share served late
    {353, "未出行数"},  // lines still open
    {354, "最长等待"},  // longest waiting open line
    {355, "每小时"},  // per hour heading
    {356, "按出品站"},  // per station heading
    {357, "按菜品（最慢在前）"},  // per dish heading
    {358, "未出菜品（等待最久在前）"},  // open lines heading
    {359, "时段"},  // hour column
    {360, "出品站"},  // station column
    {361, "菜品"},  // dish column
    {362, "行数"},  // lines column
    {363, "份数"},  // portions column
    {364, "中位数"},  // median column
    {365, "90%分位"},  // 90th percentile column
    {366, "超时"},  // late share column
    {367, "桌台"},  // table column
    {368, "下单"},  // order time column
    {369, "等待"},  // waiting column
    {370, "未出份数"},  // unserved quantity column
    {371, "正在读取…"},  // report being read
    {372, "无法读取数据库：%s"},  // report read failed
    {373, "已保存：%s"},  // report file saved
    {374, "无法写入：%s"},  // report file not written
    {375, "分钟"},  // minutes unit
    {376, "营业时间 %s 至 %s"},  // service day window
    {377, "用法：Quorvel --report YYYY-MM-DD --out 文件.csv|文件.html [--all-stations]"},  // report command usage
    {378, "日期须为 YYYY-MM-DD：%s"},  // report command: bad date
    {379, "文件须以 .csv 或 .html 结尾：%s"},  // report command: bad extension
};
}  // namespace

namespace qv::lang {
QString builtinText(int id)
{
    const auto it = std::lower_bound(std::begin(kBuiltin), std::end(kBuiltin), id,
                                     [](const BuiltinEntry& e, int key) { return e.id < key; });
    if (it == std::end(kBuiltin) || it->id != id)
        return {};
    return QString::fromUtf8(it->text);
}

std::vector<int> builtinIds()
{
    std::vector<int> ids;
    ids.reserve(std::size(kBuiltin));
    for (const BuiltinEntry& e : kBuiltin)
        ids.push_back(e.id);
    return ids;
}
}  // namespace qv::lang
