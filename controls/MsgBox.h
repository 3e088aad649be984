#pragma once
// Short name of the message box header.
#include "controls/MessageBox.h"
