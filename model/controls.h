#pragma once

// The values of the window's controls that the control reader and the plan dispatcher use.
// The window fills one from its widgets; orbisk-plan and the tests hold one of their own.
struct Controls {
    int camera = 0;          // comboBox_D: CAM() index
    int app = 3;             // comboBox_P: 0 Litchi up down .. 4 skarvel split
    int focal = 0;           // comboBox_F: I_F() index
    int zenith = 0;          // comboBox_Z: 0, 2, 5, 9 zenith pictures
    int h = 6;               // horizontalSlider_H
    int v = 3;               // verticalSlider_V
    int mg = 30;             // verticalSlider_MG
    int zoom = 24;           // verticalSlider_ZO
    int overlap = 20;        // spinBoxCut as the layout builds it; the window's constructor sets 30
    bool nadir = true;       // checkBox_nadir
    bool osmo = false;       // checkBox_O
    bool linear = false;     // checkBox_lin
    bool distortion = false; // checkBox_dis
    bool portrait = false;   // checkBox_MavP
    bool aeb = false;        // checkBox_AEB
};
