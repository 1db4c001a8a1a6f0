#pragma once
// Decoder families, the maker's type-code catalogue and the default value of
// every CV per family.

#include <string>

// The model text of the last catalogue lookup.
extern std::string Decoder_ModelName;

// The mapping page's CV61 choice: 1 while "CV61 = 97" is selected. The mapping
// page keeps it in step with its option gadgets; 0 before the page exists.
extern int Mapping_CV61Is97;

std::string Decoder_FamilyName(int family);
void Decoder_TypeName(int code, int apply);

// Catalogue lookup without side effects: model text and family of a type code
// ("?!?" and family 0 for a code the catalogue does not hold). 1 when found.
int Decoder_CatalogueEntry(int code, std::string* model, int* family);

long CV_DefaultValue(int n);
int CV_HasStdDefault(int n);
long CV_DefaultValue2(int n);
long Fahr_SpeedCurve_Value(int curve, int n);

void Mapping_Default_Matrix1();
void Mapping_Default_Matrix2();
void Mapping_Default_Blocks();

// What the new family lacks goes from the set when the user changes the family
// from `from` to `to`: function decoders (family 2) have no CV22 bits 6 and 7,
// and the pin functions CV201..204 of a sound decoder (family 1) become 0 when
// another family is chosen. An empty CV stays empty. Showing a family's pages
// stores nothing of this.
void Decoder_ClearWhatFamilyLacks(int from, int to);
