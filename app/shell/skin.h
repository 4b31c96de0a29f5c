// The skinned controls: picture buttons, radio and check-box images and link labels, the four
// helpers that manage them for a window, and the window set-up every window starts with.
#pragma once

#include "shell/button_group.h"
#include "shell/checkbox_group.h"
#include "shell/link_group.h"
#include "shell/radio_group.h"
#include "shell/skin_image.h"
#include "shell/skin_link.h"
#include "shell/skin_support.h"
