// Prints the time of reading large outside data, each beside a reference measured in the same run:
// - a vCard file of 20,000 cards imported into a contact list stored in friends.db; reference: reading the file
//   and its cards alone (no list);
// - an LDAP entry of 100,000 numbers (50,000 distinct) made into a contact; reference: trimming the same values.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <tessaron/tessaron.hh>

#include "../common/cores.hh"
#include "../common/short-mode.hh"
#include "friends/vcard-codec.hh"
#include "ldap/ldap-mapping.hh"
#include "util/strings.hh"

namespace {
using Clock = std::chrono::steady_clock;
// The sizes of a full run; the short mode takes a tenth.
int Cards = 20000;
int Values = 100000;

double secondsSince(Clock::time_point start) {
	return std::chrono::duration<double>(Clock::now() - start).count();
}

void vcardImport() {
	bench::Folder folder;
	auto core = bench::makeCore(folder, "sip:me@127.0.0.1", -1);
	if (!core) {
		std::printf("vCard import: the core cannot start\n");
		return;
	}
	{
		std::ofstream file(folder.file("book.vcf"));
		for (int i = 0; i < Cards; ++i)
			file << "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Friend " << i << "\r\nIMPP:sip:friend" << i
			     << "@example.org\r\nTEL:+33 1 00 " << i << "\r\nEND:VCARD\r\n";
	}
	auto start = Clock::now();
	std::ifstream file(folder.file("book.vcf"), std::ios::binary);
	const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	const size_t read = tessaron::vcard::parseAll(text).size();
	const double reference = secondsSince(start);
	auto list = core->createFriendList();
	list->setDisplayName("book");
	core->addFriendList(list);
	start = Clock::now();
	const int imported = list->importFriendsFromVcard4File(folder.file("book.vcf"));
	const double import = secondsSince(start);
	std::printf("vCard import of %d cards into a stored list: %.3f s (%d imported); reference, the file's %zu cards "
	            "read: %.3f s\n",
	            Cards, import, imported, read, reference);
	core->stop();
}

void ldapEntry() {
	tessaron::ldap::Entry entry;
	auto &values = entry["telephonenumber"];
	for (int i = 0; i < Values; ++i)
		values.push_back("+33 1 " + std::to_string(i / 2));
	auto start = Clock::now();
	size_t trimmed = 0;
	for (const auto &value : values)
		trimmed += tessaron::strings::trim(value).size();
	const double reference = secondsSince(start);
	start = Clock::now();
	const auto contact = tessaron::ldap::toContact(entry, {}, {"telephoneNumber"}, "example.org");
	const double made = secondsSince(start);
	std::printf("LDAP entry of %d values: %.3f s (%zu numbers); reference, the values trimmed: %.3f s (%zu bytes)\n",
	            Values, made, contact.phoneNumbers.size(), reference, trimmed);
}
} // namespace

int main(int argc, char *argv[]) {
	if (bench::shortMode(argc, argv)) {
		Cards /= 10;
		Values /= 10;
	}
	vcardImport();
	ldapEntry();
	return 0;
}
