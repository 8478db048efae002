#pragma once

#include "model/plan.h"

#include <QString>

// The DroneScript flight script of a row plan: each row as one turn of the aircraft at the row's
// gimbal pitch, then the nadir, then the pictures added to close coverage gaps that the gimbal
// reaches (the aircraft turns back after each, so that yaws stay relative to the start). Empty
// for any other plan.
QString planScript(const Plan &plan);
