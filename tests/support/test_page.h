#pragma once
// A configuration page for tests of the binding engine, built the way the real
// pages build theirs: gadgets numbered from their CVs, with show, change and
// collect cases.
//
//   CV2   slider row: track bar 20 (0..255), spin 21
//   CV3   value field 30, limit 255
//   CV5   combo 50 with the entries 0..9
//   CV29  bit row: check boxes 290..295 (bits 6 and 7 have no box)
//   CV262 second bank: track bar 52620, field 52621
//   bulk  slider rows (track bar, spin, caption) for CV300 onwards

inline constexpr int kTestPageWindow = 900;

// Opens the page window and registers its cases; bulkRows extra slider rows.
void TestPage_Build(int bulkRows = 0);
void TestPage_Close();
