#pragma once
// The text model writer: an optimization model as rows with their linear
// and quadratic terms and relations, rows computed by code, column bounds,
// and the sections of a row-and-column listing (OBJSENSE, ROWS, COLUMNS,
// RHS, BOUNDS, QMATRIX, QCMATRIX). Everything goes to the Exp group.

#include "dagkelvo/writers/CWriter.h"

#include <vector>

class CWriterTXT : public CWriter {
 public:
  // A row of the listing: its relation code, its cell reference text and,
  // for a sparse row, its columns (counted from 1) in order; a dense row
  // has columns 1 to its size.
  struct ListingRow {
    std::int32_t relation = 0;
    std::wstring reference;
    std::vector<std::int32_t> columns;
  };
  // A column of the listing. Types: 2 binary, 3 integer, 4 real.
  struct ListingColumn {
    std::int32_t type = 4;
    double lower = 0;
    double upper = 1e30;
    bool semiContinuous = false;
    bool inCone = false;
    bool inAllDifferent = false;
    std::wstring reference;
  };

  // The column prefix is "v", none with dialect 4.
  CWriterTXT(kelvo::Context* context, const std::string& folder, std::int32_t typeCode,
             std::int32_t dialect);

  // The rows and columns that the listing sections walk.
  void setListing(std::vector<ListingRow> rows, std::vector<ListingColumn> columns);

  bool operatorSymbol(std::int32_t code, std::wstring& out) override;
  bool functionName(std::int32_t code, std::wstring_view name, std::wstring& out) override;
  bool relationText(std::int32_t code, std::wstring& out) override;
  bool writeSection(std::wstring_view text, bool ownLine, bool comment) override;
  bool assignCell(std::wstring_view name, const kelvo::Value& value, std::int32_t rows,
                  std::int32_t columns) override;
  bool writeRowValue(std::wstring_view expression, std::int32_t row, bool subtract,
                     double constant) override;
  bool writeLinearRow(std::int32_t row, std::wstring_view name, std::int32_t count,
                      double constant, const std::vector<double>& coefficients,
                      const Matrix* quadratic, std::int32_t relation, double rhs) override;
  bool writeRowHeader(std::int32_t row, std::wstring_view name, std::int32_t relation,
                      std::int32_t rowClass) override;
  bool writeColumnBounds(std::int32_t column, std::wstring_view name, std::int32_t type,
                         double lower, double upper) override;
  bool writeColumnName(std::int32_t column) override;
  bool writeRowsSection(bool maximize) override;
  bool writeColumnsSection(std::int32_t columnCount, std::int32_t rowCount,
                           const Matrix& table) override;
  bool writeQuadraticSection(std::int32_t row, std::int32_t columnCount,
                             const Matrix& matrix) override;

  std::wstring variablePrefix;  // of column names
  std::wstring namePrefix;      // of row names; empty at first
  std::wstring nameOpening;     // around the number of a name; empty at first
  std::wstring nameClosing;

 private:
  std::wstring columnName(std::int32_t column) const;
  // The name a row line starts with.
  std::wstring rowHead(std::int32_t row, std::wstring_view name, std::int32_t relation) const;
  // The name of row i in the COLUMNS and RHS sections.
  std::wstring listingRowName(std::size_t i) const;
  std::wstring boundsColumnName(std::int32_t column) const;
  bool writeBounds(std::int32_t column, const ListingColumn& record);

  std::vector<ListingRow> rows_;
  std::vector<ListingColumn> columns_;
};

// The symbols of the binary operators 18 to 29 ("^", "*", "/", "+", "-",
// "&", "=", "<", ">", "<=", ">=", "<>"); false for any other code.
bool binaryOperatorSymbol(std::int32_t code, std::wstring& out);
