/*
 * Enumerations and small value records shared across the program. TJEXGridOptions keeps a set of
 * TJEXGridOption as bits of one unsigned: each option's position in its enum is its bit number.
 */
#pragma once

#include <QString>
#include <array>

// Enumerations and records shared by the whole program.

enum TJEXLogType {
    ltNew, ltEdit, ltDelete, ltGraduated, ltSpecialoffer, ltImportNew, ltImportEdit,
    ltShopimportNew, ltShopimportEdit, ltLogin, ltLogout
};

enum TJEXRegValueLogType { slString, slInteger, slDouble, slLongString, slDateTime };

enum JEXTimePrintType { tpTodoList, tpProjectList, tpTimeList, tpTime, tpTodo, tpProject };

// Each option's bit comes from its position (cEditieren bit 0 … cAutoCreateColumns bit 8).
// Inserting an option in the middle moves the bits of every option after it.
enum TJEXGridOption {
    cEditieren, cSortieren, cLadeLayout, cZeigeAktiveZeile, cZeigeKeineBaender, cKeinZeilenumbruch,
    cKeineAuslassungspunkte, cKeinSpaltenVerschieben, cAutoCreateColumns
};

// Set of TJEXGridOption: bit n stands for member n.
class TJEXGridOptions {
public:
    constexpr TJEXGridOptions() = default;
    constexpr TJEXGridOptions(std::initializer_list<TJEXGridOption> options)
    {
        for (const auto o : options)
            m_bits |= bit(o);
    }
    constexpr bool contains(TJEXGridOption o) const { return (m_bits & bit(o)) != 0; }
    // Returns *this so additions chain: starting empty, << cEditieren << cSortieren gives bits()
    // == 3.
    constexpr TJEXGridOptions& operator<<(TJEXGridOption o)
    {
        m_bits |= bit(o);
        return *this;
    }
    constexpr unsigned bits() const { return m_bits; }
    // Two sets are equal exactly when they hold the same bits.
    constexpr bool operator==(const TJEXGridOptions&) const = default;

private:
    // Shifts 1 by the option's position. The nine options use bits 0 to 8 of the unsigned.
    static constexpr unsigned bit(TJEXGridOption o) { return 1u << unsigned(o); }
    unsigned m_bits = 0;
};

// The four VAT rates, index = VAT code 0..3.
using TVATTable = std::array<double, 4>;

struct TJEXInfoRec {
    QString Computer;
    QString USER;
    QString Session;
    QString DBServer;
    QString DBUserName;
    QString DBName;
    QString Port;
};

struct TJEXMwSt {
    double Satz1 = 0;
    double Satz2 = 0;
    double Satz3 = 0;
};

struct TJEXUmsatz {
    double Brutto = 0;
    double Netto = 0;
    double MwSt = 0;
    double Zahlung = 0;
};
