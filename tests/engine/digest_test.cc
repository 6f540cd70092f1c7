/*
 * Checks digest authentication at two levels: the free functions that parse a challenge and
 * compute an answer, then the Authenticator that applies them to a request. The lower tests pass a
 * parsed challenge and fixed answer fields through the hash, response and header functions and
 * compare the results with known values. The Authenticator tests fill a credential store, call
 * beginRequest() before handing over the server's challenges, and read headers() once the verdict
 * is Answered. A verdict depends on what the same object answered before, so the order of calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include "auth/credential-store.hh"
#include "auth/digest.hh"
#include "sip/auth/authenticator.hh"

namespace digest_test {

namespace digest = tessaron::digest;
using tessaron::Authenticator;

namespace {
// One known answer. The cnonce and the nonce count are inputs here, because a response can only be
// compared with a fixed value when nothing in it is random.
struct Vector {
	const char *name;
	const char *challenge;
	const char *user, *password, *method, *uri, *cnonce;
	// Enters the hash as eight hexadecimal digits: the 10 of the last vector becomes 0000000a, so
	// a count written in decimal would fail there.
	unsigned nc;
	const char *response;
	const char *ha1; // the stored form of the password, computed independently; nullptr: not checked
};

// RFC 2617 3.5 and RFC 7616 3.9.1 (MD5 and SHA-256, the pair RFC 8760 brings to SIP), and two SIP cases
// checked against an independent implementation.
const Vector gVectors[] = {
    {"RFC 2617",
     R"(Digest realm="testrealm@host.com", qop="auth,auth-int", nonce="dcd98b7102dd2f0e8b11d0f600bfb0c093", opaque="5ccc069c403ebaf9f0171e9517f40e41")",
     "Mufasa", "Circle Of Life", "GET", "/dir/index.html", "0a4f113b", 1, "6629fae49393a05397450978507c4ef1", nullptr},
    {"RFC 7616 MD5",
     R"(Digest realm="http-auth@example.org", qop="auth, auth-int", algorithm=MD5, nonce="7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v", opaque="FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS")",
     "Mufasa", "Circle of Life", "GET", "/dir/index.html", "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ", 1,
     "8ca523f5e9506fed4657c9700eebdbec", "3d78807defe7de2157e2b0b6573a855f"},
    {"RFC 7616 SHA-256",
     R"(Digest realm="http-auth@example.org", qop="auth, auth-int", algorithm=SHA-256, nonce="7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v", opaque="FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS")",
     "Mufasa", "Circle of Life", "GET", "/dir/index.html", "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ", 1,
     "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1",
     "7987c64c30e25f1b74be53f966b49b90f2808aa92faf9a00262392d7b4794232"},
    {"no qop", R"(Digest realm="test.local", nonce="abc123")", "alice", "alice-secret", "REGISTER",
     "sip:127.0.0.1:5060", "unused", 1, "0dbebf4a22a2b9a34fee5fa13140d693", nullptr},
    {"SHA-256-sess", R"(Digest realm="test.local",nonce="n0nce",qop=auth,algorithm=SHA-256-sess)", "bob", "bob-secret",
     "REGISTER", "sip:test.local", "c0nce", 10, "d1574796bbc3e3a384003e09ce47e1662af2f8d39b9a6b0cae074c74f711fe16",
     nullptr},
};
} // namespace

TEST(Digest, ResponsesFromPasswordAndFromHa1) {
	for (const auto &v : gVectors) {
		SCOPED_TRACE(v.name);
		const auto challenge = digest::parseChallenge(v.challenge);
		ASSERT_TRUE(challenge.isDigest());
		digest::Answer answer;
		answer.username = v.user;
		answer.uri = v.uri;
		answer.method = v.method;
		answer.cnonce = v.cnonce;
		answer.nc = v.nc;
		// No nonce or cnonce is passed here, so for SHA-256-sess the part that depends on them has
		// to be added by response().
		answer.ha1 = digest::ha1(challenge.algorithm(), v.user, challenge.realm(), v.password);
		EXPECT_EQ(digest::response(challenge, answer), v.response);
		if (v.ha1) {
			// The configuration keeps the ha1 instead of the password: it answers the same.
			EXPECT_EQ(answer.ha1, v.ha1);
			// The check above doesn't end the test when it fails, so the independent value is put
			// in to test response() apart from ha1().
			answer.ha1 = v.ha1;
			EXPECT_EQ(digest::response(challenge, answer), v.response);
		}
		const std::string header = digest::authorization(challenge, answer);
		EXPECT_NE(header.find(std::string("response=\"") + v.response + "\""), std::string::npos) << header;
		EXPECT_NE(header.find("realm=\"" + challenge.realm() + "\""), std::string::npos) << header;
		if (challenge.params.count("qop")) {
			// The trailing comma matters: it rejects auth-int and a quoted value, so an offer of
			// "auth,auth-int" must be answered with plain auth.
			EXPECT_NE(header.find("qop=auth,"), std::string::npos) << header;
			EXPECT_NE(header.find("nc="), std::string::npos) << header;
		}
		if (challenge.params.count("opaque"))
			EXPECT_NE(header.find("opaque=\"" + challenge.param("opaque") + "\""), std::string::npos) << header;
	}
}

TEST(Digest, ChallengeParsing) {
	// One challenge for several rules: escaped quotes are undone, stale is read whatever its case,
	// auth-int alone is not a usable qop, and a missing algorithm means MD5.
	auto escaped =
	    digest::parseChallenge(R"(Digest realm="a \"quoted\" realm", nonce="n", stale=TRUE, qop="auth-int")");
	EXPECT_EQ(escaped.realm(), "a \"quoted\" realm");
	EXPECT_TRUE(escaped.stale());
	EXPECT_FALSE(escaped.qopUsable());
	EXPECT_EQ(escaped.algorithm(), "MD5");

	auto bearer = digest::parseChallenge(R"(Bearer realm="test.local", authz_server="https://auth.example/")");
	EXPECT_TRUE(bearer.isBearer());
	EXPECT_EQ(bearer.param("authz_server"), "https://auth.example/");

	// HTTP may put several challenges in one value; only answerable digests are of use.
	const auto several = digest::parseChallenges(
	    R"(Basic realm="b", Digest realm="a", nonce="n2", algorithm=SHA-256, qop="auth,auth-int", Digest realm = "a", nonce="n3", algorithm=SHA-512-256)");
	// Commas separate challenges, parameters and the values inside a quoted qop, so a plain split
	// would give a wrong count. It must hold before the entries are indexed below.
	ASSERT_EQ(several.size(), 3u);
	EXPECT_EQ(several[0].scheme, "Basic");
	EXPECT_EQ(several[0].realm(), "b");
	EXPECT_EQ(several[1].param("nonce"), "n2");
	EXPECT_TRUE(several[1].answerable());
	EXPECT_EQ(several[2].realm(), "a");
	// Well formed, but its SHA-512-256 is not supported, so it is parsed and kept yet can't be
	// answered.
	EXPECT_FALSE(several[2].answerable());
	// SHA-256 against the default MD5, tried both ways round so that a comparison that is always
	// true would fail.
	EXPECT_TRUE(digest::isStronger(several[1], escaped));
	EXPECT_FALSE(digest::isStronger(escaped, several[1]));

	// A parse failure shows as an empty scheme, which callers have to test for.
	EXPECT_TRUE(digest::parseChallenge(R"(Digest realm="unterminated)").scheme.empty());
	EXPECT_TRUE(digest::parseChallenge("   ").scheme.empty());
	EXPECT_FALSE(digest::isSupportedAlgorithm("SHA-512-256"));
	EXPECT_TRUE(digest::isSupportedAlgorithm("sha-256-sess"));
}

// A ha1 already contains the user, realm and hash algorithm, so it fits only challenges that agree
// with it; a password can be hashed for any realm.
TEST(Digest, StoredHashAnswersOnlyItsRealmAndHash) {
	tessaron::Credentials stored;
	stored.username = "alice";
	stored.realm = "test.local";
	stored.algorithm = "SHA-256";
	stored.ha1 = digest::ha1("SHA-256", "alice", "test.local", "pw");
	// Starts as true so that the false expected below proves ha1For() wrote it.
	bool fromPassword = true;
	const auto sha = digest::parseChallenge(R"(Digest realm="test.local", nonce="n", algorithm=SHA-256-sess)");
	// The -sess variant starts from the same stored hash, so SHA-256 credentials serve both.
	EXPECT_EQ(digest::ha1For(sha, stored, fromPassword), stored.ha1);
	EXPECT_FALSE(fromPassword);
	// Without an algorithm the challenge means MD5, which a SHA-256 hash can't answer; the empty
	// string reports that.
	EXPECT_EQ(digest::ha1For(digest::parseChallenge(R"(Digest realm="test.local", nonce="n")"), stored, fromPassword),
	          "");
	EXPECT_EQ(digest::ha1For(digest::parseChallenge(R"(Digest realm="other", nonce="n", algorithm=SHA-256)"), stored,
	                         fromPassword),
	          "");
	stored.password = "pw";
	// The stored hash fits neither this realm nor MD5, so the password takes over and the result
	// is computed for "other".
	EXPECT_EQ(digest::ha1For(digest::parseChallenge(R"(Digest realm="other", nonce="n")"), stored, fromPassword),
	          digest::ha1("MD5", "alice", "other", "pw"));
	EXPECT_TRUE(fromPassword);
}

namespace {
std::shared_ptr<tessaron::CredentialStore> storeWith(const tessaron::Credentials &credentials) {
	auto store = std::make_shared<tessaron::CredentialStore>();
	store->replace({credentials});
	return store;
}

// Returned by value, so each test can alter its own copy. The id is what used() reports back.
tessaron::Credentials alice() {
	tessaron::Credentials c;
	c.id = 7;
	c.username = "alice";
	c.domain = "test.local";
	c.password = "alice-secret";
	return c;
}

const std::string kMd5 = R"(Digest realm="test.local", nonce="n1", qop="auth", algorithm=MD5)";
const std::string kSha = R"(Digest realm="test.local", nonce="n2", qop="auth", algorithm=SHA-256)";
} // namespace

// Follows one Authenticator through several requests. Once it has answered, another challenge
// means refusal unless it is marked stale, and beginRequest() clears that state.
TEST(Authenticator, AnswersOnceAndGivesUpOnASecondChallenge) {
	Authenticator auth(storeWith(alice()), "alice", "test.local");
	tessaron::AuthRequest request;
	auth.beginRequest();
	// The flag of each pair tells a proxy's challenge from a server's: false leads to an
	// Authorization header, true to Proxy-Authorization.
	ASSERT_EQ(auth.challenged({{false, kMd5}}, request), Authenticator::Verdict::Answered);
	const std::string first = auth.headers("REGISTER", "sip:test.local");
	EXPECT_EQ(first.rfind("Authorization: Digest username=\"alice\"", 0), 0u) << first;
	EXPECT_NE(first.find("nc=00000001"), std::string::npos);

	// Wrong password: the server challenges again instead of accepting.
	EXPECT_EQ(auth.challenged({{false, R"(Digest realm="test.local", nonce="n3", qop="auth")"}}, request),
	          Authenticator::Verdict::Refused);
	EXPECT_TRUE(request.refused);
	EXPECT_EQ(request.realm, "test.local");
	EXPECT_EQ(request.username, "alice");

	// A stale nonce is answered once more; a second stale one is a refusal too.
	auth.beginRequest();
	// Answered again although the last request was refused, since beginRequest() came between.
	ASSERT_EQ(auth.challenged({{true, kMd5}}, request), Authenticator::Verdict::Answered);
	EXPECT_EQ(auth.headers("MESSAGE", "sip:bob@test.local").rfind("Proxy-Authorization: Digest", 0), 0u);
	const std::string stale = R"(Digest realm="test.local", nonce="n4", qop="auth", stale=true)";
	EXPECT_EQ(auth.challenged({{true, stale}}, request), Authenticator::Verdict::Answered);
	// Limiting stale nonces to one extra answer keeps a server that always says stale from causing
	// an endless exchange.
	EXPECT_EQ(auth.challenged({{true, stale}}, request), Authenticator::Verdict::Refused);

	// The next request of the sequence carries the answer without being challenged, nonce count advanced.
	auth.beginRequest();
	ASSERT_EQ(auth.challenged({{false, kMd5}}, request), Authenticator::Verdict::Answered);
	// Called only to use up count 1. The nonce n1 was also answered earlier in this test, yet the
	// count begins anew with each answered challenge, so the next header carries 2.
	auth.headers("REGISTER", "sip:test.local");
	EXPECT_NE(auth.headers("REGISTER", "sip:test.local").find("nc=00000002"), std::string::npos);
}

TEST(Authenticator, ChoosesWhatTheCredentialsCanAnswer) {
	tessaron::AuthRequest request;
	{
		// With the password: the stronger hash of the two offered, reported for the hash to be stored.
		Authenticator auth(storeWith(alice()), "alice", "test.local");
		auth.beginRequest();
		ASSERT_EQ(auth.challenged({{false, kMd5}, {false, kSha}}, request), Authenticator::Verdict::Answered);
		// MD5 was offered first, so the choice follows strength and not the order of the offers.
		EXPECT_NE(auth.headers("REGISTER", "sip:test.local").find("algorithm=SHA-256"), std::string::npos);
		const auto used = auth.used();
		ASSERT_EQ(used.size(), 1u);
		EXPECT_EQ(used[0].id, 7u);
		EXPECT_TRUE(used[0].fromPassword);
		EXPECT_EQ(used[0].algorithm, "SHA-256");
		EXPECT_EQ(used[0].ha1, digest::ha1("SHA-256", "alice", "test.local", "alice-secret"));
	}
	{
		// With an MD5 ha1 only: MD5, and nothing when only SHA-256 is offered.
		auto c = alice();
		c.password.clear();
		c.ha1 = digest::ha1("MD5", "alice", "test.local", "alice-secret");
		// The hash is usable only for the realm it was made with, so the realm has to be stored
		// beside it.
		c.realm = "test.local";
		Authenticator auth(storeWith(c), "alice", "test.local");
		auth.beginRequest();
		// The stronger offer comes first but can't be met with an MD5 hash, so the weaker one is
		// taken.
		EXPECT_EQ(auth.challenged({{false, kSha}, {false, kMd5}}, request), Authenticator::Verdict::Answered);
		EXPECT_NE(auth.headers("REGISTER", "sip:test.local").find("algorithm=MD5"), std::string::npos);
		Authenticator shaOnly(storeWith(c), "alice", "test.local");
		shaOnly.beginRequest();
		// Missing, not Refused: nothing was sent that the server could have rejected. The request
		// names the algorithm that was asked for.
		EXPECT_EQ(shaOnly.challenged({{false, kSha}}, request), Authenticator::Verdict::Missing);
		EXPECT_FALSE(request.refused);
		EXPECT_EQ(request.algorithm, "SHA-256");
	}
	{
		// No credentials for the user; a Bearer challenge names its authorization server.
		Authenticator auth(storeWith(alice()), "bob", "test.local");
		auth.beginRequest();
		EXPECT_EQ(auth.challenged({{false, kMd5}}, request), Authenticator::Verdict::Missing);
		EXPECT_EQ(request.method, tessaron::AuthMethod::HttpDigest);
		// A second challenge without beginRequest() is still Missing, because the first one was
		// never answered.
		EXPECT_EQ(
		    auth.challenged({{false, R"(Bearer realm="test.local", authz_server="https://a.example/")"}}, request),
		    Authenticator::Verdict::Missing);
		EXPECT_EQ(request.method, tessaron::AuthMethod::Bearer);
		EXPECT_EQ(request.authorizationServer, "https://a.example/");
	}
	{
		// A token answers a Bearer challenge as it is.
		auto c = alice();
		c.accessToken = "token-123";
		Authenticator auth(storeWith(c), "alice", "test.local");
		auth.beginRequest();
		ASSERT_EQ(auth.challenged({{false, R"(Bearer realm="test.local")"}}, request),
		          Authenticator::Verdict::Answered);
		// Compared whole: the returned text includes the line ending, and the password also
		// present in these credentials plays no part.
		EXPECT_EQ(auth.headers("REGISTER", "sip:test.local"), "Authorization: Bearer token-123\r\n");
	}
}

} // namespace digest_test
