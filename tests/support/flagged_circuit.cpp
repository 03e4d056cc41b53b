/*
 * Builds one modified nodal matrix from the flagged tables. In it each marked element is a current
 * unknown without a row, and each meter adds a row without an unknown of its own, so the two
 * counts must match for the matrix to be square. Build stamps the two-terminals, then the
 * four-terminals in list order, then the meter rows. Determinant and Solve each rebuild the matrix
 * from a value map and share only the stored lists. Forward turns the same lists into an ordinary
 * circuit with probes.
 */
#include "flagged_circuit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "nodal_builder.h"

namespace vorlan::test {
namespace {

bool IsVoltmeter(const FourTerminal& meter) { return meter.kind() == 'U'; }
bool IsControlledKind(char k) { return k == 'G' || k == 'K' || k == 'F' || k == 'H'; }

// The position of index `k` in `list`; list.size() when it is not there.
std::size_t PositionIn(const std::vector<int>& list, std::size_t k) {
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), static_cast<int>(k)) - list.begin());
}
bool IsIn(const std::vector<int>& list, std::size_t k) { return PositionIn(list, k) < list.size(); }

}  // namespace

// Holds one draw's matrix, the product of its impedance values and, in marking order, the columns
// that Solve reads each marked element's currents from.
struct FlaggedCircuit::Built {
    // The columns of a marked element's unknowns.
    struct Columns {
        int output = -1;   // the norator's current from n1 to n2
        int control = -1;  // F, H: the control short's current from n3 to n4
    };
    MnaBuilder mna;
    long double normalisation = 1;
    std::vector<Columns> marked;
};

FlaggedCircuit::FlaggedCircuit(const NetlistTables& t, TwoTerminalList extra)
    : two_(t.FlaggedTwoTerminals), four_(t.FlaggedFourTerminals), marked_(t.FlaggedIndices) {
    two_.insert(two_.end(), extra.begin(), extra.end());
    for (const MeterItem& meter : t.MeterList) meters_.push_back(meter.index);
}

std::string FlaggedCircuit::Undefined() const {
    if (marked_.size() != meters_.size())
        return std::to_string(marked_.size()) + " marked elements for " + std::to_string(meters_.size()) +
               " meters";
    for (const int index : meters_) {
        const FourTerminal& meter = four_[index];
        if (IsVoltmeter(meter)) continue;
        int shorts = 0;
        for (std::size_t k = 0; k < four_.size(); ++k) {
            const FourTerminal& f = four_[k];
            if (static_cast<int>(k) == index) continue;
            if (!SamePair(f.n1, f.n2, meter.n1, meter.n2) && !HoldsShortOver(f, meter.n1, meter.n2)) continue;
            if (f.kind() == 'E' && f.weight == kWeightIdeal) return meter.name + " across " + f.name;
            if (IsIn(meters_, k) && !IsVoltmeter(f)) return meter.name + " and " + f.name + " over one pair";
            // The first non-meter short over the pair passes and the second returns, because
            // CurrentThroughShort would read only the first one noted.
            if (!IsIn(meters_, k) && HoldsShortOver(f, meter.n1, meter.n2) && ++shorts > 1)
                return meter.name + " over two shorts";
        }
    }
    return {};
}

FlaggedCircuit::Built FlaggedCircuit::Build(const ValueMap& values) const {
    // Unequal counts would leave rows and unknowns unbalanced, and Size would throw
    // std::logic_error. Only the count is checked here, not the other cases that Undefined names.
    if (marked_.size() != meters_.size()) throw std::invalid_argument(Undefined());
    Built built{MnaBuilder(two_, four_), 1, {}};
    MnaBuilder& mna = built.mna;
    built.normalisation = StampTwoTerminals(mna, two_, values);
    built.marked.resize(marked_.size());
    for (std::size_t k = 0; k < four_.size(); ++k) {
        const FourTerminal& f = four_[k];
        if (IsIn(meters_, k)) continue;
        const std::size_t i = PositionIn(marked_, k);
        if (i < marked_.size()) {
            Built::Columns& columns = built.marked[i];
            // The control short is noted in mna, so an ammeter over the same pair reads its
            // current instead of adding another short.
            if (f.kind() == 'F' || f.kind() == 'H') columns.control = mna.AddShort(f.n3, f.n4);
            // The output current has no row of its own: it is a norator whose value the meter rows
            // fix.
            columns.output = mna.AddUnknown();
            mna.StampBranchColumn(f.n1, f.n2, columns.output, 1);
        } else if (IsIdealElement(f)) {
            StampIdealSource(mna, f, values);
        } else {
            StampFourTerminal(mna, f, false, values, ExpansionOrientation());
        }
    }
    // The meters come after every short that the four-terminals hold.
    for (const int index : meters_) {
        const FourTerminal& meter = four_[index];
        const int row = mna.AddRow();
        // The meter's value goes only into the right-hand side, so Determinant never depends on
        // it.
        mna.AddSource(row, ValueOf(meter.name, values));
        if (IsVoltmeter(meter)) {
            mna.StampVoltageRow(row, meter.n1, meter.n2, 1);
        } else {
            // The sign is -1 when the shared short was noted as (n2, n1), which keeps the row's
            // current running from n1 to n2.
            const auto [column, sign] = mna.CurrentThroughShort(meter.n1, meter.n2);
            mna.Add(row, column, sign);
        }
    }
    return built;
}

ReferenceValue FlaggedCircuit::Determinant(const ValueMap& values) const {
    const Built built = Build(values);
    return built.mna.Determinant(built.normalisation);
}

std::optional<FlaggedSolution> FlaggedCircuit::Solve(const ValueMap& values) const {
    const Built built = Build(values);
    const std::optional<std::vector<long double>> x = built.mna.Solve();
    if (!x) return std::nullopt;
    FlaggedSolution solution;
    // scale is the largest |x| over node voltages and currents alike; ResponseProblem treats
    // quantities far below it as 0.
    for (const long double v : *x) solution.scale = std::fmax(solution.scale, std::fabs(v));
    for (std::size_t i = 0; i < marked_.size(); ++i) {
        const FourTerminal& f = four_[marked_[i]];
        const Built::Columns& columns = built.marked[i];
        const long double vOut = built.mna.Voltage(*x, f.n1, f.n2);
        const long double iOut = (*x)[columns.output];
        const char kind = f.kind();
        const long double sign = SignOf(kind, ExpansionOrientation());
        MarkedValue value;
        // The kind picks the ratio. For example, an R with vOut 4 and iOut 2 gives {4, 2}, a value
        // of 2, and a K with V_out 3 over V_ctrl 1.5 under sign -1 gives {3, -1.5}.
        if (IsImpedanceKind(kind))
            value = {vOut, iOut};
        else if (IsAdmittanceKind(kind))
            value = {iOut, vOut};
        else if (kind == 'G' || kind == 'K')
            value = {kind == 'G' ? iOut : vOut, sign * built.mna.Voltage(*x, f.n3, f.n4)};
        else if (kind == 'F' || kind == 'H')
            value = {kind == 'F' ? iOut : vOut, sign * (*x)[columns.control]};
        else if (kind == 'E')
            value = {-vOut, 1};
        else if (kind == 'J')
            value = {iOut, 1};
        else
            throw std::invalid_argument("marked element of unknown kind \"" + f.name + "\"");
        solution.marked.push_back(value);
    }
    return solution;
}

std::vector<std::string> FlaggedCircuit::MarkedNames() const {
    std::vector<std::string> names;
    for (const int index : marked_) names.push_back(four_[index].name);
    return names;
}

ForwardCircuit FlaggedCircuit::Forward() const {
    ForwardCircuit forward{two_, {}, {}};
    for (std::size_t k = 0; k < four_.size(); ++k) {
        const FourTerminal& f = four_[k];
        // A marked element that is neither controlled nor ideal becomes a two-terminal of its own
        // name over its output pair. A marked controlled or ideal element stays a four-terminal,
        // valued by its name, and every meter leaves the four-terminals.
        if (IsIn(marked_, k) && !IsControlledKind(f.kind()) && !IsIdealElement(f))
            AddTwoTerminal(f.n1, f.n2, 1, f.name, forward.two);
        else if (!IsIn(meters_, k))
            forward.four.push_back(f);
    }
    for (const int index : meters_) {
        const FourTerminal& meter = four_[index];
        // Each probe takes its meter's name, so ForwardProblem finds the wanted reading under that
        // name in values.
        AddTwoTerminal(meter.n1, meter.n2, 1, meter.name, forward.probes);
    }
    return forward;
}

}  // namespace vorlan::test
