#pragma once

#include "settings/Identity.h"

// The identity the examples use: own nick Alpha, "$1" nick Beta, channel #chan.
inline Identity SampleIdentity() {
    Identity id;
    BuildIdentityFields(id, "Alpha", "Beta", "#chan");
    id.Nick = "<Alpha> ";
    id.TargetNick = "Beta";
    id.Channel = "#chan";
    return id;
}
