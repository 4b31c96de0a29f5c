// Every dialog of the practice window, for code that drives them all (the window tests).
#pragma once

#include "forms/board_form.h"
#include "forms/degree_form.h"
#include "forms/digest_qt_form.h"
#include "forms/edit_comment_form.h"
#include "forms/export_qt_form.h"
#include "forms/find_text_dialog.h"
#include "forms/modify_qt_form.h"
#include "forms/preset_degree_form.h"
#include "forms/qt_filter_form.h"
#include "forms/qt_selection_form.h"
