#pragma once
// The function-mapping page (page 2): which function key switches which
// function output. Key rows CV400..428, the matrix CV33..46 (its layout by
// CV61, greyed by CV152 bits 6 and 7), the second matrix CV69..82 of function
// decoders, consist and analog bits, the 17 output blocks, CV508..512 and
// CV399. Built once at start-up; its cases plug into the binding engine.

inline constexpr int kMappingPanel = 11813;

// Builders and the cases they register.
void Mapping_Create_Tab0();
void Mapping_Create_Tab1();
void Mapping_Create_Tab2();
void Mapping_RegisterMatrixCases();
void Mapping_RegisterRowCases();

// Matrix CV33..46: boxes greyed and usable again by CV152 bits 6 and 7.
void Mapping_Enable_Matrix();

// Key row of CV400..428 from and to the CV set.
void Mapping_Show_KeyRow(int cv);
void Mapping_Get_KeyRow(int cv);

// Output block with base CV b from and to the CV set.
void Page_Update_CVRow(int b);
void Mapping_Get_Block(int b);
// Base CV of block n (1..17); any other n gives 430.
int Mapping_BlockBaseCV(int n);
// The block whose six CVs hold cv; 0 when none.
int Mapping_BlockOfCV(int cv);

// Function number of a key combo with F0 (entry 0 none, 1 F0 = 29, k = k - 1);
// -1 when the combo shows no entry.
int Mapping_KeyIndexToFunction(int gadget);
// Output code of the output combo cv*10 (entry 0 none, 1 = 14, 2 = 15, k = k - 2);
// -1 when the combo shows no entry.
int Mapping_OutputIndexToCode(int cv);
// Clears the consist bit that CV97 names; 21 or 22 when it cleared a bit of that CV.
int Mapping_Check_CV97();

// The DEFAULT buttons: defaults into the CV set, then every CV they set is
// shown again. Nothing is written to the decoder.
void Mapping_Default_Button(int gadget);
