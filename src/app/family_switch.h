#pragma once
// Changing the decoder family: the family box, the save step before the CV set
// is reset to the new family, and the refresh of every page.

void Decoder_Fill_FamilyCombo(int combo);
int Decoder_Set_Family(int fromCombo, int ask, int family);
void Decoder_SetFamily_FromCVs();
