#pragma once
// JoyStickManager lives with the handle's script.
#include "ui/HandleScript.h"
