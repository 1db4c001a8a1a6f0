#pragma once
// The text editor gadget's text model: layout into display rows, caret
// placement, positions from points and keys, scroll ranges and the editing
// primitives. No drawing and no toolkit calls; measurement goes through the
// instance's metrics.

#include <string>

#include "editor/canvasedit_record.h"

// The stored form with "<NL>" tokens (see CanvasEdit_TextToStored).
std::u32string CanvasEdit_FromStored(const std::string& stored);
std::string CanvasEdit_ToStored(const CanvasEdit_Instance& e, int flags);

// The creation flags with their defaults applied.
int CanvasEdit_ApplyFlagDefaults(int flags);

// Fills the record's fixed values for a gadget of the given size and flags
// (flags already with their defaults).
void CanvasEdit_InitRecord(CanvasEdit_Instance& e, int x, int y, int width, int height, int flags);

void CanvasEdit_Layout(CanvasEdit_Instance& e);
void CanvasEdit_PlaceCaret(CanvasEdit_Instance& e);
void CanvasEdit_UpdateScrollRanges(CanvasEdit_Instance& e);
void CanvasEdit_KeepCaretVisible(CanvasEdit_Instance& e);
int CanvasEdit_VisibleRows(const CanvasEdit_Instance& e);

// Scroll-bar geometry and positions (unscaled pixels).
void CanvasEdit_ScrollGeometry(CanvasEdit_Instance& e);
void CanvasEdit_SetHScroll(CanvasEdit_Instance& e, int position);
void CanvasEdit_SetVScroll(CanvasEdit_Instance& e, int position);

// Position (1-based) under the point (gadget coordinates), 0 when no row
// holds y; with move the caret goes there.
int CanvasEdit_PositionFromPoint(CanvasEdit_Instance& e, int x, int y, int move);

// Separator classes of the word scans.
inline constexpr int CanvasEdit_SepPunctuation = 0x4;
inline constexpr int CanvasEdit_SepBrackets = 0x8;
inline constexpr int CanvasEdit_SepQuotes = 0x10;
inline constexpr int CanvasEdit_SepAll = 0x20;

int CanvasEdit_WordStart(const CanvasEdit_Instance& e, int position, int classes);
int CanvasEdit_WordEnd(const CanvasEdit_Instance& e, int position, int classes);
// The run of blanks around the blank at position: [*from, *to).
void CanvasEdit_BlankRun(const CanvasEdit_Instance& e, int position, int* from, int* to);
int CanvasEdit_ParagraphStart(const CanvasEdit_Instance& e, int caret);
int CanvasEdit_NextParagraphStart(const CanvasEdit_Instance& e, int caret);
// The caret position one row up (-1) or down (+1); 0 when there is no such row.
int CanvasEdit_RowStep(const CanvasEdit_Instance& e, int direction);

// Editing primitives on the text; none of them lays out.
void CanvasEdit_ClearSelection(CanvasEdit_Instance& e);
int CanvasEdit_SelectionActive(const CanvasEdit_Instance& e);
std::u32string CanvasEdit_SelectedText(const CanvasEdit_Instance& e);
void CanvasEdit_DeleteSelection(CanvasEdit_Instance& e);
void CanvasEdit_DeleteRange(CanvasEdit_Instance& e, int from, int count);
void CanvasEdit_Insert(CanvasEdit_Instance& e, const std::u32string& text);
// Selection from anchor to the new caret, or the active selection's end moved.
void CanvasEdit_Extend(CanvasEdit_Instance& e, int caret_before);
