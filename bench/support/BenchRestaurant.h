#pragma once
// The restaurant the board measurements run on, in the test process's POS database: 300
// dishes of two stations, 400 orders and `lines` open lines spread over them (markers before
// some added dishes, every tenth line a takeout, a third past the time-out, some partly served).
void loadBenchRestaurant(int lines);
