// The fixed columns of two-line element sets: checksums, alpha-5 catalogue
// numbers, and numbers with an implied decimal point and exponent.
#pragma once

#include <optional>
#include <string>

namespace tuka_tool {

// The checksum of the first 68 columns: the sum of the digits, with 1 for
// each minus sign, modulo 10.
int TleChecksum(const std::string& line);

// Columns 3-7: five digits, or alpha-5 (a letter, I and O excepted, for
// 10..33 in the first column, then four digits). Nothing when neither.
std::optional<long> DecodeCatalogueNumber(const std::string& field);

// The reverse: five digits below 100000, alpha-5 up to 339999.
std::optional<std::string> EncodeCatalogueNumber(long number);

// A plain decimal field (" .00002182", "-.00002182", "  34.2682"); nothing
// when it is blank or not entirely a number.
std::optional<double> DecodeDecimalField(const std::string& field);

// A count right-aligned in its columns (element set number, revolution
// number): digits after any spaces, 0 when blank; nothing otherwise
// ("abcde", "12.5", "1 2").
std::optional<long> DecodeCountField(const std::string& field);

// Implied-decimal mantissa and exponent (" 12345-3" = 0.12345e-3,
// "-11606-4" = -0.11606e-4); nothing when malformed.
std::optional<double> DecodeExponentField(const std::string& field);

// Digits with an implied leading decimal point ("0001765" = 0.0001765).
std::optional<double> DecodeImpliedFraction(const std::string& field);

// Formats `value` in the exponent form, 8 columns.
std::string EncodeExponentField(double value);

}  // namespace tuka_tool
