/*
 * Defines the one selection state and the box object exposing it.
 */
#include "logic/BoxSelection.h"

SBoxSelectionState g_BoxSelection;
CInputSelectionBox g_InputSelectionBox;
