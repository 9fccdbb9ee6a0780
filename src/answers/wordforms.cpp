/*
 * Names the grammatical form of a word for the phrase score. Content words get one of a fixed set
 * of names built from their part and noun number. Function words get a name built from their role
 * and their attributeRows values. wordForms builds the full list once, content forms first, and
 * formIndex looks a name up in it; contentFormName and functionFormName give the name a ScoredWord
 * carries.
 */
#include "wordforms.h"
#include "datalines.h"
#include "wordnetindex.h"

namespace {

struct Attributes {
    int det = 0, subj = 0, finite = 0, aux = 0;
};

struct AttributeRow {
    const char *words;
    Attributes attributes;
};

// Words listed on one row share its values; a field left out is zero, which functionForm treats as
// absent and leaves out of the form's name.
const AttributeRow attributeRows[] = {
    {"a an this that every each either neither", {.det = 2}},
    {"these those both", {.det = 3}},
    {"i", {.subj = 1}},
    {"i'll i'd", {.subj = 1, .aux = 2}},
    {"i'm", {.subj = 1, .finite = 4, .aux = 1}},
    {"i've", {.subj = 1, .finite = 3, .aux = 1}},
    {"he she it", {.subj = 2}},
    {"he'll he'd she'll she'd it'll it'd", {.subj = 2, .aux = 2}},
    {"he's she's it's", {.subj = 2, .finite = 1, .aux = 1}},
    {"we you they let's", {.subj = 3}},
    {"we'll we'd you'll you'd they'll they'd", {.subj = 3, .aux = 2}},
    {"we're you're they're", {.subj = 3, .finite = 2, .aux = 1}},
    {"we've you've they've", {.subj = 3, .finite = 3, .aux = 1}},
    {"is has isn't hasn't", {.finite = 1, .aux = 1}},
    {"does doesn't", {.finite = 1, .aux = 2}},
    {"are were aren't weren't", {.finite = 2, .aux = 1}},
    {"have haven't", {.finite = 3, .aux = 1}},
    {"do don't", {.finite = 3, .aux = 2}},
    {"am", {.finite = 4, .aux = 1}},
    {"was wasn't had hadn't be been being", {.aux = 1}},
    {"did didn't can could will would shall should may might must can't won't couldn't wouldn't shouldn't", {.aux = 2}},
};

Attributes attributesOf(std::string_view lowerCase)
{
    // Linear search; the first row naming the word wins, and an unlisted word has every attribute
    // zero.
    for (const AttributeRow &row : attributeRows)
        for (const std::string_view word : fieldsOf(row.words))
            if (word == lowerCase)
                return row.attributes;
    return {};
}

WordForm functionForm(std::string_view lowerCase, FunctionRole role)
{
    Attributes a = attributesOf(lowerCase);
    // An article or determiner missing from the rows still gets det = 1, so each of them carries a
    // det value.
    if ((role == FunctionRole::art || role == FunctionRole::det) && a.det == 0)
        a.det = 1;
    WordForm form{std::string(roleName(role)), true, role, a.det, a.subj, a.finite, a.aux};
    std::string parts;
    const auto put = [&](const char *name, int value) {
        if (value)
            parts += (parts.empty() ? "" : ",") + std::string(name) + "=" + std::to_string(value);
    };
    put("aux", a.aux);
    put("det", a.det);
    put("finite", a.finite);
    put("subj", a.subj);
    // Nonzero attributes follow the role's name in the order aux, det, finite, subj: "i'm" adds
    // ":aux=1,finite=4,subj=1", while a word with none keeps the bare role name.
    if (!parts.empty())
        form.name += ":" + parts;
    return form;
}

} // namespace

const std::vector<WordForm> &wordForms()
{
    // The static is built on the first call and returned as it is on every later call.
    static const std::vector<WordForm> forms = [] {
        std::vector<WordForm> out;
        for (const char *name :
             {"n", "ns", "v", "vs", "v_n", "v_ns", "a", "a_n", "a_ns", "r", "r_n", "r_ns", "name", "abbr", "letter"})
            out.push_back(WordForm{name});
        for (const std::string &word : functionWords()) {
            // Each function word needs a role here, since the optional is dereferenced.
            WordForm form = functionForm(word, *functionRole(word));
            bool known = false;
            // Function words sharing a form name share one entry, so the list holds one form per
            // distinct name.
            for (const WordForm &f : out)
                known |= f.name == form.name;
            if (!known)
                out.push_back(form);
        }
        return out;
    }();
    return forms;
}

int formIndex(std::string_view name)
{
    const std::vector<WordForm> &forms = wordForms();
    for (std::size_t i = 0; i < forms.size(); ++i)
        if (forms[i].name == name)
            return int(i);
    // A name not in wordForms gives -1.
    return -1;
}

std::string functionFormName(std::string_view lowerCase, FunctionRole role)
{
    return functionForm(lowerCase, role).name;
}

std::string_view nounNumber(const WordNetIndex &wordnet, std::string_view lowerCase)
{
    // A noun lemma reads as n; a word with noun base forms that is not itself a noun lemma reads
    // as ns; neither gives an empty string.
    if (wordnet.lemma(lowerCase, WordNetIndex::noun))
        return "n";
    if (!wordnet.baseForms(lowerCase, WordNetIndex::noun).empty())
        return "ns";
    return "";
}

std::string contentFormName(const WordNetIndex &wordnet, std::string_view lowerCase, std::string_view category)
{
    const std::string_view number = nounNumber(wordnet, lowerCase);
    // A noun is n even when WordNet has no noun entry for it.
    if (category == "n")
        return number.empty() ? "n" : std::string(number);
    // Other parts with a noun reading take its number as a suffix, such as v_n or a_ns.
    if (!number.empty())
        return std::string(category) + "_" + std::string(number);
    // A verb spelling that is not a verb lemma, ends in s and has verb base forms reads as vs.
    if (category == "v" && !wordnet.lemma(lowerCase, WordNetIndex::verb) && lowerCase.ends_with("s")
        && !wordnet.baseForms(lowerCase, WordNetIndex::verb).empty())
        return "vs";
    return std::string(category);
}
