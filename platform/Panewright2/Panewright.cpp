/*
 * Defines the global dialog library pointer, null until something assigns it.
 */
#include "platform/Panewright2/IPanewright.h"

IPanewright* g_pPanewright = nullptr;
