#pragma once
// SwitchToDefaultButton lives with the switch button.
#include "ui/SwitchButton.h"
