// What the property pages show for the selection: which pages apply and the on/off state of each
// stitch effect switch, each switch with a marker that a value has been taken.
#pragma once

enum {
    PAGE_SWITCH_JUMP,
    PAGE_SWITCH_SHORT,
    PAGE_SWITCH_COMPENSATE,
    PAGE_SWITCH_UNDERLAY,
    PAGE_SWITCH_BEVEL_CORNER,
    PAGE_SWITCH_CAP_CORNER,
    PAGE_SWITCH_OVERLAP_CORNER,
    PAGE_SWITCH_SAWTOOTH,
    PAGE_SWITCH_DEF_SPLIT,
    PAGE_SWITCH_DEGRADE,
    PAGE_SWITCH_TEXTURE,
    PAGE_SWITCH_SEQUIN,
    PAGE_SWITCH_COUNT
};

constexpr int PROPERTY_PAGE_COUNT = 12;

struct PROPERTY_PAGE_STATE {
    int bPage[PROPERTY_PAGE_COUNT] = {};
    int nSwitch[PAGE_SWITCH_COUNT] = {};
    int bSeen[PAGE_SWITCH_COUNT] = {};  // cleared by the view before it asks for the switches
};
