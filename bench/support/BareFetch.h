#pragma once
// The yardstick of the reading benchmarks: one statement read with bound SQL_C_CHAR row
// arrays, every column as wide as the driver says its text can be, nothing built.
#include <QByteArray>
#include <sql.h>
#include <cstddef>

// Runs sql on the open connection and fetches every row; returns the row count.
size_t bareFetch(SQLHDBC dbc, const QByteArray& sql, SQLULEN arraySize);
