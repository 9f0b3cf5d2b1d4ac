// Copies of a template are built from a form read once. Each copy must come out as the same
// template built from its JSON does: the same objects, fields and references, and the same
// problems, word for word, with the path of the object it is built under.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/TemplateFolderTest.h"

using namespace engine;

namespace {

// A plain record whose JSON form warns by itself (not through the file's problems).
struct Span {
    float Low = 0;
    float High = 1;
};
// The JSON library finds this pair by argument-dependent lookup, so both functions must stay in
// the namespace of Span.
void to_json(Json& j, const Span& s) { j = Json{{"Low", s.Low}, {"High", s.High}}; }
void from_json(const Json& j, Span& s) {
    JsonRead(j, "Low", s.Low, "Span");
    JsonRead(j, "High", s.High, "Span");
}

// An interface a component may have besides its class, a shift away from its Object.
struct Pointy {
    virtual ~Pointy() = default;
    // Read through an Aim reference to show that the pointer really lands on the Pointy part of a
    // component.
    int Tip = 7;
};

// Carries the kinds of value a copy has to reproduce: numbers, text, a flag, a list, engine
// structs, a record with its own JSON form, references to an object, a component and an interface,
// and a property behind a setter.
class Part : public Behaviour {
public:
    float Speed = 1;
    int Count = 0;
    std::string Label;
    bool On = false;
    std::vector<int> Steps;
    Vector3 Offset;
    Color Tint = Color::White();
    Ref<GameObject> Target;
    Ref<Part> Peer;
    Span Reach;
    Ref<Pointy> Aim;
    // Left out of the registration in SetUp on purpose: the last test needs a field that is
    // unknown at first and registered later.
    int Extra = 0;
    int Level() const { return _level; }
    // Multiplying makes a repeated call visible: 3 is stored as 30, and passing that result
    // through the setter again would give 300.
    void SetLevel(int l) { _level = l * 10; }  // a setter that acts

private:
    int _level = 0;
};

// Adds a field of its own to the inherited ones, so one component entry has to fill both levels of
// the class.
class SubPart : public Part {
public:
    int Depth = 0;
};

// Its Part and Pointy bases lie at different addresses, so a pointer to one must be converted, not
// merely reinterpreted, to reach the other.
class Arrow : public Part, public Pointy {};
class Flipped : public Pointy, public Part {};  // its Component a shift away from the instance

// Stays abstract because Must has no body. It is still registered, which gives a type name that is
// known but cannot be created.
class Unmade : public Behaviour {
public:
    virtual void Must() = 0;
};

// FromJson and Copy build the same template in two ways under the same parent and reduce each
// result to a Built, so that comparing two of these compares the objects, the messages and the
// problem count.
class PreparedTemplateTest : public pf::test::TemplateFolderTest {
protected:
    void SetUp() override {
        TemplateFolderTest::SetUp();
        Reflect<Part>("Test.Part")
            .Base<Behaviour>()
            .Field("Speed", &Part::Speed)
            .Field("Count", &Part::Count)
            .Field("Label", &Part::Label)
            .Field("On", &Part::On)
            .Field("Steps", &Part::Steps)
            .Field("Offset", &Part::Offset)
            .Field("Tint", &Part::Tint)
            .Field("Target", &Part::Target)
            .Field("Peer", &Part::Peer)
            .Field("Reach", &Part::Reach)
            .Field("Aim", &Part::Aim)
            .Property("Level", &Part::Level, &Part::SetLevel);
        // Base<Part> is what lets a Test.SubPart entry set Speed or Level, which only Part
        // registers.
        Reflect<SubPart>("Test.SubPart").Base<Part>().Field("Depth", &SubPart::Depth);
        // Pointy is not registered as a base of Arrow or Flipped, yet references of type
        // Ref<Pointy> are expected to find both.
        Reflect<Arrow>("Test.Arrow").Base<Part>();
        Reflect<Flipped>("Test.Flipped").Base<Part>();
        Reflect<Unmade>("Test.Unmade").Base<Behaviour>();
        // Two levels above each build give the messages a real path to show, and "/Holder" in a
        // template an object outside it to refer to.
        GameObject* holder = GameObject::Create("Holder");
        _under = GameObject::Create("Deep");
        _under->transform()->SetParent(holder->transform(), false);
    }
    struct Built {
        // Stays a null Json when nothing was built.
        Json tree;
        std::vector<std::string> warnings;
        // Kept apart from the warnings because the two can differ: Span warns straight to the log,
        // not through the file's problems.
        int problems = 0;
    };
    // Keeps the lines in the order they were logged, so comparing two results also compares order
    // and repetition.
    static std::vector<std::string> Warnings(ScopedLogCapture& log) {
        std::vector<std::string> out;
        for (const auto& e : log.Sink().Entries())
            if (e.level >= LogLevel::Warning) out.push_back(e.line);
        return out;
    }
    // The template built from its JSON, as any node is.
    Built FromJson(const std::string& name) {
        const Json* node = SceneFile::Template(name);
        // The ASSERT macros need a function returning void, so the failure is recorded here and
        // the next line leaves.
        EXPECT_TRUE(node);
        if (!node) return {};
        // Capturing starts after the template is fetched, so messages from reading its file are
        // not taken for messages of the build.
        ScopedLogCapture log;
        // The source label must be spelled as in the copies' messages, for example
        // "templates/Leaf.json", since warnings are compared word for word.
        GameObject* go = SceneFile::Build(*node, _under->transform(), "templates/" + name + ".json");
        // Braced values are evaluated left to right, so the tree is serialized before the log and
        // the count are read. Copy uses the same order, which keeps the two comparable.
        Built b{go ? SceneFile::Serialize(go) : Json(), Warnings(log), SceneFile::LastProblemCount()};
        // A copy's top object has "(Clone)" added to its name and a plain build's does not; adding
        // it here leaves only real differences between the trees.
        if (go) b.tree["name"] = go->Name() + "(Clone)";
        return b;
    }
    // A copy made from the prepared form.
    Built Copy(const std::string& name) {
        ScopedLogCapture log;
        // Nothing removes earlier builds, so within a test objects of the same name gather under
        // this parent, and references must still stay inside their own copy.
        GameObject* go = SceneFile::InstantiateTemplate(name, _under->transform());
        return {go ? SceneFile::Serialize(go) : Json(), Warnings(log), SceneFile::LastProblemCount()};
    }

    // Parent of the builds in these tests. Its path, Holder/Deep, is written out in the expected
    // messages, so renaming either object means changing those too.
    GameObject* _under = nullptr;
};

TEST_F(PreparedTemplateTest, CopiesMatchTheTemplateBuiltFromItsJson) {
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> expected;  // problems that must be among the warnings
    };
    // Needed by the Nested case, which includes it twice: once with extra components and a child,
    // once renamed and moved.
    Put("Leaf", R"({"name":"Leaf","components":[{"type":"Test.Part","Speed":3,"Label":"leaf"}],
                    "children":[{"name":"Bud","position":[0,1,0]}]})");
    // Every uses the supported keys in one tree, Nested includes another template, Unknowns has
    // names nothing answers to, and Faulty has known names with values of the wrong kind or
    // references that cannot be resolved.
    const std::vector<Case> cases = {
        {"Every",
         R"({"name":"Every","tag":"Player","layer":"UI","position":[1,2,3],"rotation":[0,90,0],"scale":[2,2,2],
             "components":[{"type":"Test.SubPart","Speed":2.5,"Count":4,"Label":"all","On":true,"Steps":[1,2,3],
                            "Offset":[0,0.5,1],"Tint":"#FF000080","Target":"./Arm/Hand","Peer":".","Level":3,
                            "Depth":2},
                           {"type":"Engine.Transform"}],
             "children":[{"name":"Arm","layer":5,"children":[{"name":"Hand","active":false,
                          "components":[{"type":"Test.Part","Target":"/Holder","Peer":"Arm/Hand"}]}]},
                         {"name":"Off","active":false},{"name":"Plain"}]})",
         {}},
        {"Nested",
         R"({"name":"Nested","children":[
              {"template":"Leaf","components":[{"type":"Test.Part","Count":8},{"type":"Test.SubPart","Depth":1}],
               "children":[{"name":"More"}]},
              {"name":"Renamed","template":"Leaf","position":[5,0,0]}]})",
         {}},
        {"Unknowns",
         R"({"name":"Unknowns","colour":"red","components":[{"type":"Test.Part","Bogus":1,"Speed":2},
              {"type":"Test.Nothing"},{"Speed":1},{"type":"Engine.GameObject"},{"type":"Test.Unmade"}],
             "children":[{"name":"Kid","size":3},7,{"name":"Ok","template":"Missing"}]})",
         {"templates/Unknowns.json: Holder/Deep/Unknowns: unknown key 'colour'",
          "templates/Unknowns.json: Holder/Deep/Unknowns: unknown field 'Bogus' of Test.Part",
          "templates/Unknowns.json: Holder/Deep/Unknowns: unknown component type 'Test.Nothing'",
          "templates/Unknowns.json: Holder/Deep/Unknowns: a component needs a \"type\"",
          "templates/Unknowns.json: Holder/Deep/Unknowns: component type 'Test.Unmade' cannot be created",
          "templates/Unknowns.json: Holder/Deep/Unknowns/Kid: unknown key 'size'",
          "templates/Unknowns.json: Holder/Deep/Unknowns: an object must be a JSON object",
          "templates/Unknowns.json: Holder/Deep/Unknowns/Ok: unknown template 'Missing'"}},
        {"Faulty",
         R"({"name":"Faulty","components":[{"type":"Test.Part","Speed":"fast","Steps":3,"Count":2}],
             "children":[{"name":5,"position":"up","active":"no","layer":"Nope"},
                         {"name":"Bad","components":{"type":"Test.Part"},"children":{}},
                         {"name":"Fine","tag":7,"components":[{"type":"Test.Part","Target":"./Nowhere","Peer":"/Holder"}]}]})",
         {"templates/Faulty.json: Holder/Deep/Faulty: wrong value type:", "Holder/Deep/Faulty: expected a list",
          "JSON> Holder/Deep/Faulty/GameObject.position",
          "JSON> Holder/Deep/Faulty/GameObject.name", "JSON> Holder/Deep/Faulty/GameObject.active",
          "Holder/Deep/Faulty/GameObject: unknown layer 'Nope'", "Holder/Deep/Faulty/Bad: 'components' must be a list",
          "Holder/Deep/Faulty/Bad: 'children' must be a list", "JSON> Holder/Deep/Faulty/Fine.tag",
          "no object at './Nowhere'", "'/Holder' has no component of the wanted type"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.name, c.text);
        FromJson(c.name);  // the templates it includes are read (and reported missing) once
        const Built json = FromJson(c.name);
        for (int copy = 0; copy < 2; ++copy) {  // the first copy prepares the form, the second reuses it
            const Built made = Copy(c.name);
            // Compared as indented text, so a failure shows the lines that differ rather than two
            // whole trees.
            EXPECT_EQ(made.tree.dump(1), json.tree.dump(1));
            EXPECT_EQ(made.warnings, json.warnings);
            EXPECT_EQ(made.problems, json.problems);
        }
        for (const std::string& e : c.expected) {
            bool found = false;
            // The expected texts are only parts of lines, hence the substring search. The copies'
            // warnings were compared with this list above, so searching one list is enough.
            for (const std::string& w : json.warnings) found = found || w.find(e) != std::string::npos;
            EXPECT_TRUE(found) << e;
        }
        // An empty list demands more than having nothing to look for: the template must build
        // without a single warning.
        if (c.expected.empty()) EXPECT_TRUE(json.warnings.empty());
    }
}

TEST_F(PreparedTemplateTest, ACopyHasTheTemplatesValuesAndReferencesInsideItself) {
    Put("Cell", R"({"name":"Cell","layer":"UI","components":[{"type":"Test.SubPart","Speed":2.5,"Steps":[4,5],
                    "Target":"./Ground","Peer":".","Level":3,"Depth":6}],
                    "children":[{"name":"Ground","position":[0,1,0]},{"name":"Off","active":false}]})");
    GameObject* a = SceneFile::InstantiateTemplate("Cell", _under->transform());
    GameObject* b = SceneFile::InstantiateTemplate("Cell", _under->transform());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Name(), "Cell(Clone)");
    EXPECT_EQ(a->Layer(), LayerMask::NameToLayer("UI"));
    for (GameObject* go : {a, b}) {
        auto* part = go->GetComponent<SubPart>();
        ASSERT_TRUE(part);
        EXPECT_FLOAT_EQ(part->Speed, 2.5f);
        EXPECT_EQ(part->Steps, (std::vector<int>{4, 5}));
        // The JSON value 3 passes the setter once per copy; a second copy given the first one's
        // stored 30 would show 300.
        EXPECT_EQ(part->Level(), 30);
        EXPECT_EQ(part->Depth, 6);
        EXPECT_EQ(part->Peer.Get(), part);  // each copy refers to itself, not to the first
        ASSERT_TRUE(part->Target.Get());
        // Both copies have a child called Ground, so only its parent tells whose child was found.
        EXPECT_EQ(part->Target->transform()->parent(), go->transform());
        EXPECT_FALSE(go->transform()->Find("Off")->gameObject()->activeSelf());
    }
    EXPECT_EQ(SceneFile::LastProblemCount(), 0);
}

// Plain values are read for the first copies and given as they are to later ones; a value that
// says anything when read (among the file's problems or straight to the log) says it for every copy.
TEST_F(PreparedTemplateTest, PlainValuesReadOnceComeOutAsReadAfresh) {
    struct Case {
        std::string name;
        // Goes as it stands between the braces of a Test.Part component, after its type.
        std::string fields;
        // Whether reading the fields must log at least one warning. It is checked on the JSON
        // build, which the copies then have to match.
        bool warns;
    };
    // The first four must be read in silence, including 1.5 for the whole number Count and an
    // Offset without y. The other four must warn, and repeat it for each copy.
    const std::vector<Case> cases = {
        {"Numbers", R"("Speed":2.5,"Count":1.5,"On":true,"Label":"crop")", false},
        {"Maths", R"("Offset":{"x":1,"z":2},"Tint":"#00FF0080","Steps":[])", false},
        {"Record", R"("Reach":{"Low":0.25,"High":4})", false},
        {"Setter", R"("Level":4)", false},  // the setter acts on each copy's value: 40, never 400
        {"WrongKind", R"("Speed":"fast","Label":"kept")", true},
        {"BadItem", R"("Steps":[1,"two",3])", true},
        {"ToTheLog", R"("Reach":{"Low":"near","High":2})", true},
        {"NotAList", R"("Steps":{"a":1},"Level":"high")", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For Setter this gives {"name":"Setter","components":[{"type":"Test.Part","Level":4}]}.
        Put(c.name, R"({"name":")" + c.name + R"(","components":[{"type":"Test.Part",)" + c.fields + "}]}");
        const Built json = FromJson(c.name);
        EXPECT_EQ(!json.warnings.empty(), c.warns);
        // More than two copies, so that the later ones are made when the values have already been
        // read and kept.
        for (int copy = 0; copy < 3; ++copy) {
            const Built made = Copy(c.name);
            EXPECT_EQ(made.tree.dump(1), json.tree.dump(1));
            EXPECT_EQ(made.warnings, json.warnings);
            EXPECT_EQ(made.problems, json.problems);
        }
    }
}

TEST_F(PreparedTemplateTest, EachCopyHasItsOwnPlainValues) {
    Put("Own", R"({"name":"Own","components":[{"type":"Test.Part","Steps":[1,2],"Label":"first","Reach":{"High":3}}]})");
    Part* a = SceneFile::InstantiateTemplate("Own", _under->transform())->GetComponent<Part>();
    ASSERT_TRUE(a);
    // Changes a list, a text and a nested record in the first copy. If copies shared storage with
    // each other or with the kept values, the next one would show 9, "changed" or 0.
    a->Steps.push_back(9);
    a->Label = "changed";
    a->Reach.High = 0;
    Part* b = SceneFile::InstantiateTemplate("Own", _under->transform())->GetComponent<Part>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(b->Label, "first");
    EXPECT_FLOAT_EQ(b->Reach.High, 3);
    // A template read again (its file changed) gives its new values.
    Put("Own", R"({"name":"Own","components":[{"type":"Test.Part","Steps":[7]}]})");
    // Replacing the text is not enough by itself, as a template already read is kept until the
    // cache is cleared.
    SceneFile::ClearTemplateCache();
    Part* c = SceneFile::InstantiateTemplate("Own", _under->transform())->GetComponent<Part>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Steps, (std::vector<int>{7}));
    // The new text has no Label, so the class default must appear and not the earlier "first".
    EXPECT_EQ(c->Label, "");
}

// A reference finds the first component that is of the wanted type (an interface a shift away
// from the object, a class through a derived one) in every copy, as it does in the first.
TEST_F(PreparedTemplateTest, ReferencesFindTheirComponentsInEveryCopy) {
    // The order of components matters here. Tip lists a plain Part before its Arrow, so looking
    // for a Pointy has to go past the first component; Shaft lists the Arrow first, so looking for
    // a Part has to stop at it.
    Put("Quiver", R"({"name":"Quiver","components":[{"type":"Test.Part","Aim":"./Tip","Peer":"./Shaft"}],
                      "children":[{"name":"Tip","components":[{"type":"Test.Part","Peer":"./Shaft","Aim":"./Bare"},
                                                             {"type":"Test.Arrow"}]},
                                  {"name":"Shaft","components":[{"type":"Test.Arrow"},{"type":"Test.Part"}]},
                                  {"name":"Bare","components":[{"type":"Test.Part"}]},
                                  {"name":"Flip","components":[{"type":"Test.Flipped","Speed":3,"Aim":"./Flip"}]}]})");
    for (int copy = 0; copy < 3; ++copy) {
        SCOPED_TRACE(copy);
        ScopedLogCapture log;
        GameObject* go = SceneFile::InstantiateTemplate("Quiver", _under->transform());
        ASSERT_TRUE(go);
        // The one warning expected: Bare has only a plain Part, which is no Pointy. The message
        // names the template's top object, although the reference sits on Tip.
        EXPECT_EQ(Warnings(log), std::vector<std::string>{
                                     "templates/Quiver.json: Holder/Deep/Quiver: './Bare' has no component of the wanted type"});
        Arrow* tipArrow = go->transform()->Find("Tip")->gameObject()->GetComponent<Arrow>();
        Arrow* shaftArrow = go->transform()->Find("Shaft")->gameObject()->GetComponent<Arrow>();
        ASSERT_TRUE(tipArrow && shaftArrow);
        Part* root = go->GetComponent<Part>();
        Part* tipPart = go->transform()->Find("Tip")->gameObject()->GetComponent<Part>();
        // An Arrow is also a Part, so the inequality confirms that the lookup on Tip gave the
        // plain Part listed first.
        ASSERT_TRUE(root && tipPart && tipPart != tipArrow);
        // The cast applies the shift between the bases, giving the address the reference must
        // hold.
        EXPECT_EQ(root->Aim.Get(), static_cast<Pointy*>(tipArrow));
        EXPECT_EQ(root->Aim->Tip, 7);
        EXPECT_EQ(root->Peer.Get(), static_cast<Part*>(shaftArrow));
        EXPECT_EQ(tipPart->Peer.Get(), static_cast<Part*>(shaftArrow));
        // A reference that could not be resolved is left empty.
        EXPECT_FALSE(tipPart->Aim.Get());
        GameObject* flip = go->transform()->Find("Flip")->gameObject();
        auto* flipped = flip->GetComponent<Flipped>();
        ASSERT_TRUE(flipped);
        // The Component part of a Flipped does not start where the instance does, so its owner and
        // Speed come out right only if the pointer was shifted when it was attached and filled.
        EXPECT_EQ(flipped->gameObject(), flip);
        EXPECT_FLOAT_EQ(flipped->Speed, 3);
        // "./Flip" is written on Flip itself and still leads back to it, so such paths start at
        // the template's top object and not at the one holding the reference.
        EXPECT_EQ(flipped->Aim.Get(), static_cast<Pointy*>(flipped));
    }
}

// Fields and layer names may be registered after a template's first copy; later copies see them.
TEST_F(PreparedTemplateTest, LaterCopiesFollowFieldsAndLayersAddedSince) {
    // Neither the field Extra nor the layer Crops is registered yet, so the first copy has to
    // report both and build the object all the same.
    Put("Late", R"({"name":"Late","layer":"Crops","components":[{"type":"Test.Part","Extra":5}]})");
    {
        ScopedLogCapture log;
        GameObject* go = SceneFile::InstantiateTemplate("Late", _under->transform());
        ASSERT_TRUE(go);
        EXPECT_TRUE(log.Contains("Holder/Deep/Late: unknown field 'Extra' of Test.Part", LogLevel::Warning));
        EXPECT_TRUE(log.Contains("Holder/Deep/Late: unknown layer 'Crops'", LogLevel::Warning));
        EXPECT_EQ(go->GetComponent<Part>()->Extra, 0);
    }
    // The cache is not cleared between the copies, so the form already prepared has to take up
    // both additions by itself.
    Reflect<Part>("Test.Part").Field("Extra", &Part::Extra);
    LayerMask::SetLayerName(27, "Crops");
    GameObject* go = SceneFile::InstantiateTemplate("Late", _under->transform());
    // The name is removed before the assertions, because a failing ASSERT leaves the test at once
    // and would let the name stay set for others.
    LayerMask::SetLayerName(27, "");
    ASSERT_TRUE(go);
    EXPECT_EQ(SceneFile::LastProblemCount(), 0);
    EXPECT_EQ(go->GetComponent<Part>()->Extra, 5);
    // The object holds the layer as a number, so it keeps 27 after the name is gone.
    EXPECT_EQ(go->Layer(), 27);
}

}  // namespace
