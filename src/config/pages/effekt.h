#pragma once
// The effects page (page 3): the light effect and direction of each function
// output, dimming and timing CVs, the output bit grid, key-controlled outputs,
// timers, the second-bank rows and the function decoders' CV850..864. Built
// once at start-up; the binding engine shows, changes and collects its CVs
// through the cases registered here.

#include <string>

inline constexpr int kEffektPanel = 11814;
inline constexpr int kEffectOutputs = 15;

// The effect CV of function output i (0..14): CV125..132, CV159/160, CV195..199.
int Effekt_OutputEffectCV(int i);
// The effect combo's text for the code in bits 2..7 of CV cv; empty when the
// code is 0 or has no entry.
std::string Effekt_OutputEffectText(int cv);
// Entry of the effect combo of CV cv and effect code, both ways. A code without
// an entry gives -1 (the combo then shows none); an entry outside gives code 0.
int Effekt_IndexToCode(int cv, int entry);
int Effekt_CodeToIndex(int cv, int code);
// The combo text of an effect code: name + " [" + 4 x code + "]".
std::string Effekt_CodeText(int code);

// Shows the whole row of effect CV c; a change of the CV63 mode it brings
// re-configures and shows the CV63 rows.
void Effekt_Show_OutputRow(int cv);
// 1 when CV63 is shown as one value (code 14 on outputs 0..9, family not 1).
int Effekt_CV63Single();
void Effekt_Show_CV63();
// Shows CV63 again only when its mode is no longer the one shown.
void Effekt_Refresh_CV63Mode();
// False when nothing was stored (an empty field over an empty CV).
bool Effekt_Get_CV63(int fromSliders);
// The CV62 row (CV83 for family 2).
void Effekt_Show_CV62();
// False when nothing was stored (an empty field over an empty CV).
bool Effekt_Get_CV62(int fromSlider);
// a = 107 or 108: the rows of CV107/109 and CV108/110.
void Effekt_Show_CV107(int a);
void Effekt_Get_CV107(int a);
void Effekt_Show_CV850(int cv);
void Effekt_Get_CV850(int cv);
// Marks the entries of the effect combo of CV cv that the family cannot use.
void Effekt_Set_Family(int cv);
// The page's family variants (rows, captions, tooltips, visibility).
void Effekt_Set_FamilyVariant();

// Registers the page's show, change and collect cases with the binding engine.
void Effekt_RegisterCases();
