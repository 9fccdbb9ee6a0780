/*
 * Builds, for each of three grammar factors, a finite table of the states phrases reach and how
 * each word form moves them, then uses the tables to weigh or list a phrase's features. Word forms
 * are read once into FormFacts. A factor's FactorRule gives how many parts its state has, how one
 * form changes it, the features a state gives and whether it is bare. buildTable explores every
 * state reachable from the all-zero one, numbers them and records the next state per state and
 * form. grammarTable builds all three tables on first use; phraseGrammar and phraseFeatures only
 * read them.
 */
#include "phrasegrammar.h"
#include "wordforms.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <set>
#include <string_view>

namespace {

using State = std::vector<int>;

// What the factors read of a form.
struct FormFacts {
    // A form whose name is not in the table below keeps none and adds nothing to the shape.
    enum Group { none, noun, verb, mod, function } group = none;
    int number = 0; // a noun's: 1 singular, 2 plural
    bool thirdPersonVerb = false;
    bool auxiliary = false; // the auxiliaries' role
    // Copied from function-word forms; zero for every other form.
    int det = 0, subj = 0, finite = 0, aux = 0;
};

FormFacts factsOf(const WordForm &form)
{
    FormFacts facts;
    // Function words take their facts from the form's own fields and skip the name lookup.
    if (form.function) {
        facts.group = FormFacts::function;
        facts.auxiliary = form.role == FunctionRole::aux;
        facts.det = form.det, facts.subj = form.subj, facts.finite = form.finite, facts.aux = form.aux;
        return facts;
    }
    struct Row {
        std::string_view name;
        FormFacts::Group group;
        int number;
    };
    static constexpr Row rows[] = {
        {"n", FormFacts::noun, 1},    {"ns", FormFacts::noun, 2},   {"name", FormFacts::noun, 1},
        {"abbr", FormFacts::noun, 1}, {"v", FormFacts::verb, 0},    {"vs", FormFacts::verb, 0},
        {"v_n", FormFacts::verb, 1},  {"v_ns", FormFacts::verb, 2}, {"a", FormFacts::mod, 0},
        {"a_n", FormFacts::mod, 1},   {"a_ns", FormFacts::mod, 2},  {"r", FormFacts::mod, 0},
        {"r_n", FormFacts::mod, 1},   {"r_ns", FormFacts::mod, 2},  {"letter", FormFacts::none, 0},
    };
    // A name absent from rows keeps group none and number 0, the same as "letter".
    for (const Row &row : rows)
        if (row.name == form.name)
            facts.group = row.group, facts.number = row.number;
    // Only "vs" sets it; agreementAfter counts it as an "is" form.
    facts.thirdPersonVerb = form.name == "vs";
    return facts;
}

const std::vector<FormFacts> &formFacts()
{
    // Built once on first call, in wordForms() order, so a form's index is its facts' index.
    static const std::vector<FormFacts> facts = [] {
        std::vector<FormFacts> out;
        for (const WordForm &form : wordForms())
            out.push_back(factsOf(form));
        return out;
    }();
    return facts;
}

// A part after a word that sets it to `value`: the same, the new value, or `mixed` when two
// differ.
int merged(int old, int value, int mixed)
{
    // Example with mixed 4: old 0 and value 2 give 2; old 2 and value 2 give 2; old 1 and value 2
    // give 4, which then stays whatever follows. A value of 0 leaves old unchanged.
    if (value == 0 || old == value || old == mixed)
        return old;
    return old == 0 ? value : mixed;
}

// The shape: nouns, verbs, modifiers, function words, determiner, subject, auxiliaries.
State shapeAfter(State s, const FormFacts &f)
{
    switch (f.group) {
    case FormFacts::noun:
        // Each count saturates (at 2, or 3 for function words), which keeps the set of states
        // finite.
        s[0] = std::min(s[0] + 1, 2);
        break;
    case FormFacts::verb:
        s[1] = std::min(s[1] + 1, 2);
        break;
    case FormFacts::mod:
        s[2] = std::min(s[2] + 1, 2);
        break;
    case FormFacts::function:
        s[3] = std::min(s[3] + 1, 3);
        s[4] = std::max(s[4], f.det ? 1 : 0);
        s[5] = std::max(s[5], f.subj ? 1 : 0);
        // Auxiliary kinds are bits, so 1 and 2 together give 3. A form in the auxiliary role with
        // no aux bits counts as one that may stand alone.
        s[6] |= f.aux;
        if (f.auxiliary && f.aux == 0)
            s[6] |= 1;
        break;
    case FormFacts::none:
        break;
    }
    return s;
}

// Bare when the four counts add to at most one; words of group none add nothing, so single letters
// beside one word leave it bare.
bool shapeBare(const State &s) { return s[0] + s[1] + s[2] + s[3] <= 1; }

Features shapeFeatures(const State &s)
{
    const int noun = s[0], verb = s[1], mod = s[2], func = s[3], det = s[4], subj = s[5], aux = s[6];
    const int content = noun + verb + mod;
    Features out;
    if (shapeBare(s))
        return out;
    if (content == 0)
        out.emplace_back(Feature::noContent, 1);
    // Example: three function words and one content word give funcExcess 3 − 1 − 1 = 1.
    if (func > content + 1)
        out.emplace_back(Feature::funcExcess, func - content - 1);
    if (mod > noun)
        out.emplace_back(Feature::modExcess, mod - noun);
    if (det && noun + mod == 0)
        out.emplace_back(Feature::artAlone, 1);
    if (subj && verb == 0 && aux == 0)
        out.emplace_back(Feature::subjAlone, 1);
    if ((aux & 2) && verb == 0)
        out.emplace_back(Feature::auxAlone, 1);
    return out;
}

// Each mixed value lies above every single value of its part, so merging never lowers a part.
constexpr int mixedSubject = 4, mixedFinite = 5, bothNumbers = 3;

// Agreement: subject pronouns, present-tense forms, the nouns' number.
State agreementAfter(State s, const FormFacts &f)
{
    // A third-person verb is merged as an "is" form (1) before the form's own finite value is
    // merged.
    if (f.thirdPersonVerb)
        s[1] = merged(s[1], 1, mixedFinite);
    s[0] = merged(s[0], f.subj, mixedSubject);
    s[1] = merged(s[1], f.finite, mixedFinite);
    s[2] = merged(s[2], f.number, bothNumbers);
    return s;
}

// Whether no subject in the phrase fits its present-tense forms: a subject pronoun must fit
// them all; with none, a noun may be the subject.
bool agreementFault(int subj, int finite, int number)
{
    if (finite == 0 || subj == mixedSubject)
        return false;
    if (finite == mixedFinite)
        return true;
    if (subj == 1)
        return finite != 3 && finite != 4;
    if (subj == 2)
        return finite != 1;
    if (subj == 3)
        return finite != 2 && finite != 3;
    if (finite == 1)
        return number != 1 && number != bothNumbers;
    if (finite == 2)
        return number != 2 && number != bothNumbers;
    return finite == 4;
}

Features agreementFeatures(const State &s)
{
    Features out;
    if (s[0] == mixedSubject)
        out.emplace_back(Feature::subjMany, 1);
    if (agreementFault(s[0], s[1], s[2]))
        out.emplace_back(Feature::agreement, 1);
    return out;
}

// Determiners: what they want, the nouns' number.
State determinersAfter(State s, const FormFacts &f)
{
    // A determiner that takes anything only lifts none to 1. A specific want replaces 0 or 1, and
    // a second, different want gives 4; for example, 2 then 3 gives 4.
    if (f.det == 1)
        s[0] = std::max(s[0], 1);
    else if (f.det)
        s[0] = s[0] <= 1 ? f.det : merged(s[0], f.det, 4);
    s[1] = merged(s[1], f.number, bothNumbers);
    return s;
}

Features determinersFeatures(const State &s)
{
    const int det = s[0], number = s[1];
    // A number of 0, no noun at all, also fails a determiner that wants one.
    const bool wantsOne = (det == 2 || det == 4) && number != 1 && number != 3;
    const bool wantsMore = (det == 3 || det == 4) && number != 2 && number != 3;
    if (wantsOne || wantsMore)
        return {{Feature::detNumber, 1}};
    return {};
}

struct FactorRule {
    std::size_t parts;
    State (*after)(State, const FormFacts &);
    Features (*features)(const State &);
    bool (*bare)(const State &);
};

bool neverBare(const State &) { return false; }

// Any factor other than shape and agreement gets the determiners rule, the return after the
// switch.
FactorRule ruleOf(GrammarFactor factor)
{
    switch (factor) {
    case GrammarFactor::shape:
        return {7, shapeAfter, shapeFeatures, shapeBare};
    case GrammarFactor::agreement:
        return {3, agreementAfter, agreementFeatures, neverBare};
    case GrammarFactor::determiners:
        break;
    }
    return {2, determinersAfter, determinersFeatures, neverBare};
}

// Every state some phrase reaches, numbered by the sum of its parts, then as a tuple.
GrammarTable buildTable(GrammarFactor factor)
{
    const FactorRule rule = ruleOf(factor);
    const std::vector<FormFacts> &forms = formFacts();
    // The search starts from the all-zero state of rule.parts parts.
    std::set<State> reached{State(rule.parts, 0)};
    std::vector<State> todo(reached.begin(), reached.end());
    while (!todo.empty()) {
        const State s = todo.back();
        todo.pop_back();
        for (const FormFacts &f : forms) {
            State n = rule.after(s, f);
            // Only states not reached before are queued, so each state is expanded once.
            if (reached.insert(n).second)
                todo.push_back(std::move(n));
        }
    }
    std::vector<State> seen(reached.begin(), reached.end());
    const auto sum = [](const State &s) { return std::accumulate(s.begin(), s.end(), 0); };
    // Every part starts at 0 and none goes below, so the all-zero state has the only sum of 0,
    // sorts first and becomes state 0, where phraseFeatures starts.
    std::sort(seen.begin(), seen.end(),
              [&](const State &a, const State &b) { return sum(a) != sum(b) ? sum(a) < sum(b) : a < b; });
    std::map<State, int> number;
    for (std::size_t i = 0; i < seen.size(); ++i)
        number.emplace(seen[i], int(i));
    GrammarTable table;
    for (const State &s : seen) {
        for (const FormFacts &f : forms)
            table.next.push_back(number.at(rule.after(s, f)));
        table.features.push_back(rule.features(s));
        table.bare.push_back(rule.bare(s) ? 1 : 0);
    }
    table.states = std::move(seen);
    return table;
}

constexpr std::array<GrammarFactor, 3> factors = {GrammarFactor::shape, GrammarFactor::agreement,
                                                  GrammarFactor::determiners};

} // namespace

const GrammarTable &grammarTable(GrammarFactor factor)
{
    // Built once, in the order of factors, so indexing by int(factor) relies on that order
    // matching the enum's.
    static const std::array<GrammarTable, 3> tables = {buildTable(factors[0]), buildTable(factors[1]),
                                                       buildTable(factors[2])};
    return tables[int(factor)];
}

PhraseShape phraseGrammar(int repeatCost, const Weights &weights)
{
    PhraseShape shape;
    shape.forms = int(wordForms().size());
    shape.repeatCost = repeatCost;
    for (GrammarFactor factor : factors) {
        const GrammarTable &table = grammarTable(factor);
        ShapeFactor out{table.next, {}, {}};
        for (const Features &features : table.features)
            out.term.push_back(int(weigh(features, weights)));
        // bare is passed on only by a factor that has a bare state, which of the three rules only
        // shape does.
        if (std::find(table.bare.begin(), table.bare.end(), 1) != table.bare.end())
            out.bare = table.bare;
        shape.factors.push_back(std::move(out));
    }
    return shape;
}

Features phraseFeatures(const std::vector<int> &forms)
{
    const std::size_t formCount = wordForms().size();
    std::array<int, int(Feature::count)> counts{};
    for (GrammarFactor factor : factors) {
        const GrammarTable &table = grammarTable(factor);
        int state = 0;
        for (int form : forms)
            state = table.next[state * formCount + form];
        // A bare shape state drops the whole term; shape comes first, so agreement and determiners
        // are not walked.
        if (table.bare[state])
            return {};
        for (const auto &[feature, count] : table.features[state])
            counts[int(feature)] += count;
    }
    Features out;
    // Features come out in Feature order, with zero counts left out.
    for (int f = 0; f < int(Feature::count); ++f)
        if (counts[f])
            out.emplace_back(Feature(f), counts[f]);
    return out;
}
