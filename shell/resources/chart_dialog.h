// The template of the chart window "SGRAPH" (control ids in charts/chart_output.h, sgraph::).
#pragma once

// Registers "SGRAPH" with the window layer (again replaces it).
void register_chart_dialog();
