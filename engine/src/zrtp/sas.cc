/*
 * Turns the 32-bit SAS value that both ends derive into the short text the users read aloud, and
 * builds the multiple choice in which one user looks for the half the other spoke. renderSas is a
 * plain lookup: bits from the top of the value index an alphabet or two word lists, so equal
 * values give equal text. decoys starts from a half already rendered, draws others through
 * randomHalf from the same alphabet or list, and shuffles them together. A type that neither
 * branch knows yields empty strings instead of an error.
 */
#include "zrtp/sas.hh"

#include <algorithm>
#include <vector>

#include "zrtp/crypto.hh"

namespace tessaron {
namespace zrtp {

namespace {
// Indexed with five bits, so it must keep exactly 32 characters. Their order is shared with the
// peer: a changed order would make equal SAS values read as different strings.
constexpr char kBase32[] = "ybndrfg8ejkmcpqxot1uwisza345h769";

// The PGP word list (Juola and Zimmermann): two-syllable words for even positions, three-syllable ones for odd.
const char *const kEvenWords[256] = {
    "aardvark",  "absurd",    "accrue",    "acme",      "adrift",    "adult",     "afflict",   "ahead",     "aimless",
    "Algol",     "allow",     "alone",     "ammo",      "ancient",   "apple",     "artist",    "assume",    "Athens",
    "atlas",     "Aztec",     "baboon",    "backfield", "backward",  "banjo",     "beaming",   "bedlamp",   "beehive",
    "beeswax",   "befriend",  "Belfast",   "berserk",   "billiard",  "bison",     "blackjack", "blockade",  "blowtorch",
    "bluebird",  "bombast",   "bookshelf", "brackish",  "breadline", "breakup",   "brickyard", "briefcase", "Burbank",
    "button",    "buzzard",   "cement",    "chairlift", "chatter",   "checkup",   "chisel",    "choking",   "chopper",
    "Christmas", "clamshell", "classic",   "classroom", "cleanup",   "clockwork", "cobra",     "commence",  "concert",
    "cowbell",   "crackdown", "cranky",    "crowfoot",  "crucial",   "crumpled",  "crusade",   "cubic",     "dashboard",
    "deadbolt",  "deckhand",  "dogsled",   "dragnet",   "drainage",  "dreadful",  "drifter",   "dropper",   "drumbeat",
    "drunken",   "Dupont",    "dwelling",  "eating",    "edict",     "egghead",   "eightball", "endorse",   "endow",
    "enlist",    "erase",     "escape",    "exceed",    "eyeglass",  "eyetooth",  "facial",    "fallout",   "flagpole",
    "flatfoot",  "flytrap",   "fracture",  "framework", "freedom",   "frighten",  "gazelle",   "Geiger",    "glitter",
    "glucose",   "goggles",   "goldfish",  "gremlin",   "guidance",  "hamlet",    "highchair", "hockey",    "indoors",
    "indulge",   "inverse",   "involve",   "island",    "jawbone",   "keyboard",  "kickoff",   "kiwi",      "klaxon",
    "locale",    "lockup",    "merit",     "minnow",    "miser",     "Mohawk",    "mural",     "music",     "necklace",
    "Neptune",   "newborn",   "nightbird", "Oakland",   "obtuse",    "offload",   "optic",     "orca",      "payday",
    "peachy",    "pheasant",  "physique",  "playhouse", "Pluto",     "preclude",  "prefer",    "preshrunk", "printer",
    "prowler",   "pupil",     "puppy",     "python",    "quadrant",  "quiver",    "quota",     "ragtime",   "ratchet",
    "rebirth",   "reform",    "regain",    "reindeer",  "rematch",   "repay",     "retouch",   "revenge",   "reward",
    "rhythm",    "ribcage",   "ringbolt",  "robust",    "rocker",    "ruffled",   "sailboat",  "sawdust",   "scallion",
    "scenic",    "scorecard", "Scotland",  "seabird",   "select",    "sentence",  "shadow",    "shamrock",  "showgirl",
    "skullcap",  "skydive",   "slingshot", "slowdown",  "snapline",  "snapshot",  "snowcap",   "snowslide", "solo",
    "southward", "soybean",   "spaniel",   "spearhead", "spellbind", "spheroid",  "spigot",    "spindle",   "spyglass",
    "stagehand", "stagnate",  "stairway",  "standard",  "stapler",   "steamship", "sterling",  "stockman",  "stopwatch",
    "stormy",    "sugar",     "surmount",  "suspense",  "sweatband", "swelter",   "tactics",   "talon",     "tapeworm",
    "tempest",   "tiger",     "tissue",    "tonic",     "topmost",   "tracker",   "transit",   "trauma",    "treadmill",
    "Trojan",    "trouble",   "tumor",     "tunnel",    "tycoon",    "uncut",     "unearth",   "unwind",    "uproot",
    "upset",     "upshot",    "vapor",     "village",   "virus",     "Vulcan",    "waffle",    "wallet",    "watchword",
    "wayside",   "willow",    "woodlark",  "Zulu"};

// The syllable count alternates between the two lists, so a listener can notice words spoken in
// the wrong order. Both tables are indexed by a whole byte; an entry removed or moved would shift
// its neighbours and break agreement with the peer.
const char *const kOddWords[256] = {
    "adroitness",  "adviser",    "aftermath",  "aggregate",   "alkali",      "almighty",    "amulet",
    "amusement",   "antenna",    "applicant",  "Apollo",      "armistice",   "article",     "asteroid",
    "Atlantic",    "atmosphere", "autopsy",    "Babylon",     "backwater",   "barbecue",    "belowground",
    "bifocals",    "bodyguard",  "bookseller", "borderline",  "bottomless",  "Bradbury",    "bravado",
    "Brazilian",   "breakaway",  "Burlington", "businessman", "butterfat",   "Camelot",     "candidate",
    "cannonball",  "Capricorn",  "caravan",    "caretaker",   "celebrate",   "cellulose",   "certify",
    "chambermaid", "Cherokee",   "Chicago",    "clergyman",   "coherence",   "combustion",  "commando",
    "company",     "component",  "concurrent", "confidence",  "conformist",  "congregate",  "consensus",
    "consulting",  "corporate",  "corrosion",  "councilman",  "crossover",   "crucifix",    "cumbersome",
    "customer",    "Dakota",     "decadence",  "December",    "decimal",     "designing",   "detector",
    "detergent",   "determine",  "dictator",   "dinosaur",    "direction",   "disable",     "disbelief",
    "disruptive",  "distortion", "document",   "embezzle",    "enchanting",  "enrollment",  "enterprise",
    "equation",    "equipment",  "escapade",   "Eskimo",      "everyday",    "examine",     "existence",
    "exodus",      "fascinate",  "filament",   "finicky",     "forever",     "fortitude",   "frequency",
    "gadgetry",    "Galveston",  "getaway",    "glossary",    "gossamer",    "graduate",    "gravity",
    "guitarist",   "hamburger",  "Hamilton",   "handiwork",   "hazardous",   "headwaters",  "hemisphere",
    "hesitate",    "hideaway",   "holiness",   "hurricane",   "hydraulic",   "impartial",   "impetus",
    "inception",   "indigo",     "inertia",    "infancy",     "inferno",     "informant",   "insincere",
    "insurgent",   "integrate",  "intention",  "inventive",   "Istanbul",    "Jamaica",     "Jupiter",
    "leprosy",     "letterhead", "liberty",    "maritime",    "matchmaker",  "maverick",    "Medusa",
    "megaton",     "microscope", "microwave",  "midsummer",   "millionaire", "miracle",     "misnomer",
    "molasses",    "molecule",   "Montana",    "monument",    "mosquito",    "narrative",   "nebula",
    "newsletter",  "Norwegian",  "October",    "Ohio",        "onlooker",    "opulent",     "Orlando",
    "outfielder",  "Pacific",    "pandemic",   "Pandora",     "paperweight", "paragon",     "paragraph",
    "paramount",   "passenger",  "pedigree",   "Pegasus",     "penetrate",   "perceptive",  "performance",
    "pharmacy",    "phonetic",   "photograph", "pioneer",     "pocketful",   "politeness",  "positive",
    "potato",      "processor",  "provincial", "proximate",   "puberty",     "publisher",   "pyramid",
    "quantity",    "racketeer",  "rebellion",  "recipe",      "recover",     "repellent",   "replica",
    "reproduce",   "resistor",   "responsive", "retraction",  "retrieval",   "retrospect",  "revenue",
    "revival",     "revolver",   "sandalwood", "sardonic",    "Saturday",    "savagery",    "scavenger",
    "sensation",   "sociable",   "souvenir",   "specialist",  "speculate",   "stethoscope", "stupendous",
    "supportive",  "surrender",  "suspicious", "sympathy",    "tambourine",  "telephone",   "therapist",
    "tobacco",     "tolerance",  "tomorrow",   "torpedo",     "tradition",   "travesty",    "trombonist",
    "truncated",   "typewriter", "ultimate",   "undaunted",   "underfoot",   "unicorn",     "unify",
    "universe",    "unravel",    "upcoming",   "vacancy",     "vagabond",    "vertigo",     "Virginia",
    "visitor",     "vocalist",   "voyager",    "warranty",    "Waterloo",    "whimsical",   "Wichita",
    "Wilmington",  "Wyoming",    "yesteryear", "Yucatan"};
} // namespace

// Works from the most significant bit down, so B32 ignores the low 12 bits and B256 the low 16.
// For 0x12345678, B32 gives "ne4f" and B256 gives "atlas confidence".
Sas renderSas(const std::string &type, uint32_t sasValue) {
	Sas sas;
	if (type == "B32") {
		// The shifts are 27, 22, 17 and 12, each bringing the next five bits to the bottom.
		// 0x12345678 splits into 2, 8, 26 and 5, which select n, e, 4 and f.
		for (int i = 0; i < 4; ++i)
			sas.text += kBase32[(sasValue >> (27 - 5 * i)) & 0x1F];
		// The halves are cut from the finished text, so "ne4f" gives "ne" and "4f", and joining
		// them gives the text again.
		sas.first = sas.text.substr(0, 2);
		sas.second = sas.text.substr(2, 2);
	} else if (type == "B256") {
		// The shift leaves just the top byte of the 32-bit value, so no mask is needed: 0x12 is
		// entry 18, "atlas".
		sas.first = kEvenWords[sasValue >> 24];
		// Here the top byte still stands above the wanted one and has to be masked off, or the
		// index would run past the table: 0x34 is entry 52, "confidence".
		sas.second = kOddWords[(sasValue >> 16) & 0xFF];
		sas.text = sas.first + " " + sas.second;
	}
	return sas;
}

namespace {
// A half drawn at random; "" when the random source fails.
std::string randomHalf(const std::string &type, bool second) {
	// B32 needs a byte for each of its two characters; B256 uses the first byte alone.
	uint8_t random[2];
	if (!randomBytes(random, sizeof random)) return "";
	// 256 is a multiple of 32, so the mask keeps the draw even: each character is reached by eight
	// byte values.
	if (type == "B32") return std::string{kBase32[random[0] & 0x1F], kBase32[random[1] & 0x1F]};
	// A byte covers the 256 entries exactly. The list must follow the place in the string, or a
	// decoy would stand out by its syllable count.
	if (type == "B256") return second ? kOddWords[random[0]] : kEvenWords[random[0]];
	return "";
}
} // namespace

// The right half comes back whatever happens, even with a count of 0 or 1. The list may be shorter
// than count when the draws fail, repeat or have no alphabet for the type.
std::list<std::string> decoys(const std::string &type, const std::string &right, bool second, size_t count) {
	// Placed first, the right half takes part in the duplicate test below and so cannot appear
	// twice.
	std::vector<std::string> choice{right};
	// Bounded: a random source that keeps failing or repeating does not hold the call.
	for (int attempt = 0; choice.size() < count && attempt < 100; ++attempt) {
		const std::string half = randomHalf(type, second);
		// An empty or repeated half still uses up one of the 100 attempts.
		if (!half.empty() && std::find(choice.begin(), choice.end(), half) == choice.end()) choice.push_back(half);
	}
	// A Fisher-Yates shuffle from the end: with four halves, i is 4, 3, then 2, and each step
	// settles position i - 1. Without it the right answer would stay at the top.
	for (size_t i = choice.size(); i > 1; --i) {
		uint8_t random = 0;
		randomBytes(&random, 1);
		// The remainder lies between 0 and i - 1, so an entry may also stay where it is. A single
		// byte reaches all these positions for lists of up to 256 halves.
		std::swap(choice[i - 1], choice[random % i]);
	}
	return {choice.begin(), choice.end()};
}

} // namespace zrtp
} // namespace tessaron
