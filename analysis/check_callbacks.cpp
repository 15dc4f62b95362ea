// Lists every way in from Windows to the tool that does not keep what it
// throws on the tool's side (app/callback_win32.h, app/callback_guard.h),
// read as the compiler reads the 32-bit build: there the calling convention
// is part of a function's type, however it was spelled (a macro, an
// attribute, a template, a line break), where a 64-bit build drops it.
//
// A way in is a function of the tool's own files that
//   - is defined with a calling convention other than the default one for
//     its kind (stdcall above all: window, subclass, timer and hook
//     procedures, COM methods), wWinMain aside, which only the C runtime calls;
//   - has its address cast to another type (reinterpret_cast<WNDPROC>(&plain)
//     carries no convention of its own), or is a lambda converted to a
//     function pointer;
//   - overrides a method of a COM interface (a class that is or derives
//     from IUnknown).
// It keeps what it throws when its body is the single statement
//   return Guarded(<lambda>, <lambda>);   the work runs inside the try
//   return Answer(<work>, out...);        a COM method's answer
// where <work> is a lambda, or a call of a factory that is declared noexcept
// and whose body only returns a lambda; and where no lambda's capture, no
// argument of the factory and no out-parameter does any work (a call, a
// conversion, a copy that is not trivial), since all of that runs before the
// guard is entered. AddRef and Release of a COM interface may instead be
// declared noexcept: they only count.
//
// Templates are judged as written (a template's procedure defined out of its
// class is judged where it is defined); a way in whose definition is not in
// any file judged is listed too, as is a file that does not parse.
//
// Usage: check-callbacks --root DIR --guards DIR [--outside DIR]... -p BUILD
//   --root     the folder whose files are the tool's own (judged)
//   --guards   the folder that holds app/callback_win32.h and app/callback_guard.h
//   --outside  a folder under the root that is not the tool's (a build folder)
//   -p         the folder holding compile_commands.json: every file in it is
//              judged, and there must be at least one
// Prints each finding as `file:line: function: why` and exits 1 on any, 2
// when it cannot judge.
#include <clang/AST/ASTConsumer.h>
#include <clang/AST/ASTContext.h>
#include <clang/AST/DeclCXX.h>
#include <clang/AST/DeclTemplate.h>
#include <clang/AST/ExprCXX.h>
#include <clang/AST/RecursiveASTVisitor.h>
#include <clang/AST/StmtCXX.h>
#include <clang/Basic/SourceManager.h>
#include <clang/Frontend/CompilerInstance.h>
#include <clang/Frontend/FrontendAction.h>
#include <clang/Tooling/ArgumentsAdjusters.h>
#include <clang/Tooling/CompilationDatabase.h>
#include <clang/Tooling/Tooling.h>
#include <llvm/ADT/DenseMap.h>
#include <llvm/Support/FileSystem.h>
#include <llvm/Support/raw_ostream.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace clang;

namespace {

struct Options {
    std::string root;                  // real path, no trailing separator
    std::string guards;                // real path of the guards' folder
    std::vector<std::string> outside;  // real paths
    std::string database;
};

// A way in, and the definition that answers for it.
struct Place {
    std::string file;  // as shown
    unsigned line = 0;
    std::string name;
};
struct WayIn {
    Place first;      // where it was first found
    std::string how;  // why it is a way in
};
struct Verdict {
    Place where;      // its definition
    std::string why;  // empty when it keeps what it throws
};

struct Findings {
    std::map<std::string, WayIn> waysIn;      // by the function's key
    std::map<std::string, Verdict> verdicts;  // the same keys
    unsigned files = 0;
};

bool Within(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

std::string RealPath(llvm::StringRef path) {
    llvm::SmallString<256> out;
    if (llvm::sys::fs::real_path(path, out)) return "";
    return std::string(out);
}

// Strips what the compiler adds around an expression without any work:
// parentheses, temporaries, full-expression markers and the implicit casts
// that only change a value's category or a pointer's type.
const Expr* Bare(const Expr* e) {
    while (true) {
        const Expr* before = e;
        e = e->IgnoreParens();
        if (const auto* c = dyn_cast<ImplicitCastExpr>(e)) {
            if (c->getCastKind() == CK_UserDefinedConversion || c->getCastKind() == CK_ConstructorConversion)
                return e;
            e = c->getSubExpr();
        } else if (const auto* f = dyn_cast<FullExpr>(e)) {
            e = f->getSubExpr();
        } else if (const auto* m = dyn_cast<MaterializeTemporaryExpr>(e)) {
            e = m->getSubExpr();
        } else if (const auto* b = dyn_cast<CXXBindTemporaryExpr>(e)) {
            e = b->getSubExpr();
        }
        if (e == before) return e;
    }
}

// True when evaluating e calls nothing and copies nothing but trivially:
// names, members, `this`, literals, built-in & and *.
bool NoWork(const Expr* e) {
    e = Bare(e);
    if (isa<DeclRefExpr, CXXThisExpr, IntegerLiteral, CXXNullPtrLiteralExpr, CXXBoolLiteralExpr, StringLiteral,
            CharacterLiteral, FloatingLiteral>(e))
        return true;
    if (const auto* m = dyn_cast<MemberExpr>(e)) return NoWork(m->getBase());
    if (const auto* u = dyn_cast<UnaryOperator>(e))
        return (u->getOpcode() == UO_AddrOf || u->getOpcode() == UO_Deref) && NoWork(u->getSubExpr());
    if (const auto* c = dyn_cast<CXXConstructExpr>(e)) {
        if (!c->getConstructor()->isTrivial()) return false;
        for (const Expr* a : c->arguments())
            if (!NoWork(a)) return false;
        return true;
    }
    if (const auto* d = dyn_cast<CXXDefaultArgExpr>(e)) return NoWork(d->getExpr());
    return false;
}

bool CapturesNoWork(const LambdaExpr* l) {
    for (const Expr* init : l->capture_inits())
        if (init != nullptr && !NoWork(init)) return false;
    return true;
}

// Declared noexcept, or noexcept(true), as written (a template's pattern).
bool DeclaredNoexcept(const FunctionDecl* f) {
    if (const FunctionDecl* pattern = f->getTemplateInstantiationPattern()) f = pattern;
    const auto* type = f->getType()->getAs<FunctionProtoType>();
    if (type == nullptr) return false;
    const ExceptionSpecificationType kind = type->getExceptionSpecType();
    return kind == EST_BasicNoexcept || kind == EST_NoexceptTrue || kind == EST_DynamicNone;
}

// The functions a call may reach: the one it names, or, in a template, each
// one its name may still resolve to.
std::vector<const FunctionDecl*> Callees(const Expr* call) {
    std::vector<const FunctionDecl*> out;
    const auto* c = dyn_cast<CallExpr>(call);
    if (c == nullptr) return out;
    if (const FunctionDecl* f = c->getDirectCallee()) {
        out.push_back(f);
        return out;
    }
    const Expr* callee = c->getCallee()->IgnoreParenImpCasts();
    if (const auto* o = dyn_cast<OverloadExpr>(callee)) {
        for (const NamedDecl* d : o->decls()) {
            d = d->getUnderlyingDecl();
            if (const auto* t = dyn_cast<FunctionTemplateDecl>(d)) d = t->getTemplatedDecl();
            if (const auto* f = dyn_cast<FunctionDecl>(d)) out.push_back(f);
        }
    }
    return out;
}

// The lambda that a statement `return <lambda>;`, alone in a body, returns.
const ReturnStmt* OnlyReturn(const Stmt* body) {
    const auto* block = dyn_cast_or_null<CompoundStmt>(body);
    if (block == nullptr || block->size() != 1) return nullptr;
    return dyn_cast<ReturnStmt>(block->body_front());
}

class Judge : public RecursiveASTVisitor<Judge> {
public:
    Judge(ASTContext& ctx, const Options& opt, Findings& out) : ctx_(ctx), sm_(ctx.getSourceManager()), opt_(opt), out_(out) {}

    bool shouldVisitTemplateInstantiations() const { return false; }
    bool shouldVisitImplicitCode() const { return false; }

    bool VisitFunctionDecl(FunctionDecl* f) {
        if (!Ours(f->getLocation())) return true;
        if (f->isThisDeclarationADefinition() && f->getBody() != nullptr) Judged(f);
        const auto* type = f->getType()->getAs<FunctionType>();
        const auto* method = dyn_cast<CXXMethodDecl>(f);
        if (type != nullptr && !IsEntry(f)) {
            const bool member = method != nullptr && method->isInstance();
            const bool variadic = isa<FunctionProtoType>(type) && cast<FunctionProtoType>(type)->isVariadic();
            const CallingConv cc = type->getCallConv();
            if (cc != ctx_.getDefaultCallingConvention(variadic, member))
                Found(f, std::string("defined with the ") + FunctionType::getNameForCallConv(cc).str() +
                             " calling convention");
        }
        if (method != nullptr && !method->isPure() && ComMethod(method)) Found(f, "a COM method");
        return true;
    }

    // A function's address cast to another type: Windows may be handed it
    // as a procedure, whatever the type says.
    bool VisitExplicitCastExpr(ExplicitCastExpr* e) {
        if (!Ours(e->getBeginLoc())) return true;
        const Expr* operand = Bare(e->getSubExpr());
        if (const auto* u = dyn_cast<UnaryOperator>(operand); u != nullptr && u->getOpcode() == UO_AddrOf)
            operand = Bare(u->getSubExpr());
        const std::string how = "its address cast to " + e->getTypeAsWritten().getAsString() + " at " + Shown(e->getBeginLoc());
        if (const auto* r = dyn_cast<DeclRefExpr>(operand)) {
            if (const auto* f = dyn_cast<FunctionDecl>(r->getDecl())) Found(f, how);
        } else if (const auto* o = dyn_cast<OverloadExpr>(operand)) {
            for (const NamedDecl* d : o->decls()) {
                d = d->getUnderlyingDecl();
                if (const auto* t = dyn_cast<FunctionTemplateDecl>(d)) d = t->getTemplatedDecl();
                if (const auto* f = dyn_cast<FunctionDecl>(d)) Found(f, how);
            }
        }
        return true;
    }

    // A lambda turned into a function pointer, by a cast or by `+`.
    bool VisitCXXMemberCallExpr(CXXMemberCallExpr* e) {
        if (!Ours(e->getBeginLoc())) return true;
        const auto* conversion = dyn_cast_or_null<CXXConversionDecl>(e->getMethodDecl());
        if (conversion == nullptr || !conversion->getParent()->isLambda()) return true;
        if (!conversion->getConversionType()->isFunctionPointerType()) return true;
        if (const CXXMethodDecl* op = conversion->getParent()->getLambdaCallOperator())
            Found(op, "a lambda converted to a function pointer at " + Shown(e->getBeginLoc()));
        return true;
    }

private:
    bool Ours(SourceLocation loc) {
        if (loc.isInvalid()) return false;
        loc = sm_.getExpansionLoc(loc);
        if (sm_.isInSystemHeader(loc)) return false;
        const FileID id = sm_.getFileID(loc);
        auto known = ours_.find(id);
        if (known != ours_.end()) return known->second;
        bool ours = false;
        if (const FileEntry* file = sm_.getFileEntryForID(id)) {
            const std::string path = RealPath(file->getName());
            ours = Within(path, opt_.root);
            for (const std::string& skip : opt_.outside)
                if (Within(path, skip)) ours = false;
        }
        ours_[id] = ours;
        return ours;
    }

    std::string FileOf(SourceLocation loc) {
        loc = sm_.getExpansionLoc(loc);
        const FileEntry* file = sm_.getFileEntryForID(sm_.getFileID(loc));
        return file == nullptr ? std::string() : RealPath(file->getName());
    }

    std::string Shown(SourceLocation loc) {
        std::string path = FileOf(loc);
        if (Within(path, opt_.root)) path = path.substr(opt_.root.size() + 1);
        return path + ":" + std::to_string(sm_.getExpansionLineNumber(loc));
    }

    Place PlaceOf(const FunctionDecl* f) {
        Place p;
        const SourceLocation loc = sm_.getExpansionLoc(f->getLocation());
        p.file = FileOf(loc);
        if (Within(p.file, opt_.root)) p.file = p.file.substr(opt_.root.size() + 1);
        p.line = sm_.getExpansionLineNumber(loc);
        p.name = f->getQualifiedNameAsString();
        if (const auto* m = dyn_cast<CXXMethodDecl>(f); m != nullptr && m->getParent()->isLambda())
            p.name = "a lambda";
        return p;
    }

    // One name for a function in every file that sees it: its pattern's
    // first declaration.
    static const FunctionDecl* Pattern(const FunctionDecl* f) {
        if (const FunctionDecl* p = f->getTemplateInstantiationPattern()) f = p;
        return f;
    }
    std::string Key(const FunctionDecl* f) {
        const FunctionDecl* first = Pattern(f)->getFirstDecl();
        const SourceLocation loc = sm_.getExpansionLoc(first->getLocation());
        return first->getQualifiedNameAsString() + "|" + first->getType().getAsString() + "|" + FileOf(loc) + ":" +
               std::to_string(sm_.getExpansionLineNumber(loc)) + ":" +
               std::to_string(sm_.getExpansionColumnNumber(loc));
    }

    void Found(const FunctionDecl* f, const std::string& how) {
        f = Pattern(f);
        if (!Ours(f->getLocation())) return;
        auto [it, added] = out_.waysIn.emplace(Key(f), WayIn{PlaceOf(f), how});
        if (!added && it->second.how.find(how) == std::string::npos) it->second.how += "; " + how;
        // A lambda's body is not a declaration the traversal visits.
        if (const FunctionDecl* def = f->getDefinition(); def != nullptr && def->getBody() != nullptr)
            Judged(def);
    }

    void Judged(const FunctionDecl* f) {
        out_.verdicts.emplace(Key(f), Verdict{PlaceOf(f), WhyUnguarded(f)});
    }

    bool IsEntry(const FunctionDecl* f) const {
        return f->getDeclName().isIdentifier() && f->getName() == "wWinMain" &&
               f->getDeclContext()->getRedeclContext()->isTranslationUnit();
    }

    bool IsComClass(const CXXRecordDecl* c) const {
        const auto named = [](const CXXRecordDecl* r) {
            return r->getDeclName().isIdentifier() && r->getName() == "IUnknown" &&
                   r->getDeclContext()->getRedeclContext()->isTranslationUnit();
        };
        c = c->getDefinition();
        if (c == nullptr) return false;
        if (named(c)) return true;
        bool com = false;
        c->forallBases([&](const CXXRecordDecl* base) {
            if (named(base)) com = true;
            return true;
        });
        return com;
    }

    bool ComMethod(const CXXMethodDecl* m) const {
        for (const CXXMethodDecl* o : m->overridden_methods())
            if (IsComClass(o->getParent()) || ComMethod(o)) return true;
        return false;
    }

    // One of the guards: the function template `name` of the guards' file.
    bool IsGuard(const FunctionDecl* f, llvm::StringRef name, llvm::StringRef file) {
        f = Pattern(f);
        if (!f->getDeclName().isIdentifier() || f->getName() != name ||
            !f->getDeclContext()->getRedeclContext()->isTranslationUnit())
            return false;
        return FileOf(f->getLocation()) == opt_.guards + "/" + file.str();
    }
    bool CallsOnly(const Expr* call, llvm::StringRef name, llvm::StringRef file) {
        const std::vector<const FunctionDecl*> callees = Callees(call);
        if (callees.empty()) return false;
        for (const FunctionDecl* f : callees)
            if (!IsGuard(f, name, file)) return false;
        return true;
    }

    // Empty when f keeps what it throws; else why not.
    std::string WhyUnguarded(const FunctionDecl* f) {
        const auto* m = dyn_cast<CXXMethodDecl>(f);
        if (m != nullptr && f->getDeclName().isIdentifier() && (f->getName() == "AddRef" || f->getName() == "Release") &&
            ComMethod(m) && DeclaredNoexcept(f))
            return "";
        const ReturnStmt* ret = OnlyReturn(f->getBody());
        if (ret == nullptr || ret->getRetValue() == nullptr)
            return "its body is not the one statement `return Guarded(...)` or `return Answer(...)`";
        const auto* call = dyn_cast<CallExpr>(Bare(ret->getRetValue()));
        if (call == nullptr) return "it returns neither Guarded(...) nor Answer(...)";
        if (CallsOnly(call, "Guarded", "app/callback_guard.h")) {
            if (call->getNumArgs() != 2) return "Guarded is not given its work and its fallback";
            for (const Expr* a : call->arguments()) {
                const auto* l = dyn_cast<LambdaExpr>(Bare(a));
                if (l == nullptr) return "Guarded is given something other than a lambda, which is evaluated outside it";
                if (!CapturesNoWork(l)) return "a lambda given to Guarded captures with work that runs outside it";
            }
            return "";
        }
        if (!CallsOnly(call, "Answer", "app/callback_win32.h"))
            return "it returns neither Guarded(...) nor Answer(...)";
        if (call->getNumArgs() < 1) return "Answer is given no work";
        for (unsigned i = 1; i < call->getNumArgs(); ++i)
            if (!NoWork(call->getArg(i))) return "an out-parameter given to Answer is computed outside it";
        const Expr* work = Bare(call->getArg(0));
        if (const auto* l = dyn_cast<LambdaExpr>(work))
            return CapturesNoWork(l) ? "" : "the lambda given to Answer captures with work that runs outside it";
        return WhyNotAFactory(work);
    }

    // Answer's work made by a call: only a noexcept factory whose body
    // returns a lambda, called with arguments that do no work, builds it
    // without working.
    std::string WhyNotAFactory(const Expr* work) {
        const auto* call = dyn_cast<CallExpr>(work);
        const FunctionDecl* factory = call != nullptr ? call->getDirectCallee() : nullptr;
        if (factory == nullptr)
            return "Answer's work is neither a lambda nor a call of a factory that returns one: it is evaluated outside the guard";
        const std::string name = factory->getNameAsString();
        if (!DeclaredNoexcept(factory)) return "Answer's work comes from " + name + ", which is not declared noexcept";
        const FunctionDecl* def = nullptr;
        if (!factory->hasBody(def)) return "Answer's work comes from " + name + ", whose body is not in this file";
        const ReturnStmt* ret = OnlyReturn(def->getBody());
        const auto* l = ret != nullptr && ret->getRetValue() != nullptr ? dyn_cast<LambdaExpr>(Bare(ret->getRetValue())) : nullptr;
        if (l == nullptr) return "Answer's work comes from " + name + ", whose body does more than return a lambda";
        if (!CapturesNoWork(l)) return "the lambda that " + name + " returns captures with work";
        if (const auto* member = dyn_cast<CXXMemberCallExpr>(call))
            if (!NoWork(member->getImplicitObjectArgument())) return "the object " + name + " is called on is computed outside the guard";
        for (const Expr* a : call->arguments())
            if (!NoWork(a)) return "an argument of " + name + " is computed outside the guard";
        return "";
    }

    ASTContext& ctx_;
    SourceManager& sm_;
    const Options& opt_;
    Findings& out_;
    llvm::DenseMap<FileID, bool> ours_;
};

class Consumer : public ASTConsumer {
public:
    Consumer(const Options& opt, Findings& out) : opt_(opt), out_(out) {}
    void HandleTranslationUnit(ASTContext& ctx) override {
        Judge(ctx, opt_, out_).TraverseDecl(ctx.getTranslationUnitDecl());
        ++out_.files;
    }

private:
    const Options& opt_;
    Findings& out_;
};

class Action : public ASTFrontendAction {
public:
    Action(const Options& opt, Findings& out) : opt_(opt), out_(out) {}
    std::unique_ptr<ASTConsumer> CreateASTConsumer(CompilerInstance&, llvm::StringRef) override {
        return std::make_unique<Consumer>(opt_, out_);
    }

private:
    const Options& opt_;
    Findings& out_;
};

class Factory : public tooling::FrontendActionFactory {
public:
    Factory(const Options& opt, Findings& out) : opt_(opt), out_(out) {}
    std::unique_ptr<FrontendAction> create() override { return std::make_unique<Action>(opt_, out_); }

private:
    const Options& opt_;
    Findings& out_;
};

int Usage(const std::string& why) {
    llvm::errs() << "check-callbacks: " << why << "\n"
                 << "usage: check-callbacks --root DIR --guards DIR [--outside DIR]... -p BUILD\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string root, guards;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage("no value after " + arg);
        const std::string value = argv[++i];
        if (arg == "--root") {
            root = value;
        } else if (arg == "--guards") {
            guards = value;
        } else if (arg == "--outside") {
            const std::string path = RealPath(value);
            if (path.empty()) return Usage("no folder " + value);
            opt.outside.push_back(path);
        } else if (arg == "-p") {
            opt.database = value;
        } else {
            return Usage("unknown argument " + arg);
        }
    }
    if (root.empty() || guards.empty() || opt.database.empty()) return Usage("--root, --guards and -p are needed");
    opt.root = RealPath(root);
    opt.guards = RealPath(guards);
    if (opt.root.empty()) return Usage("no folder " + root);
    if (opt.guards.empty()) return Usage("no folder " + guards);

    std::string error;
    std::unique_ptr<tooling::CompilationDatabase> db =
        tooling::CompilationDatabase::loadFromDirectory(opt.database, error);
    if (!db) return Usage("no compile commands in " + opt.database + ": " + error);
    const std::vector<std::string> files = db->getAllFiles();
    if (files.empty()) return Usage("the compile commands in " + opt.database + " name no file");

    tooling::ClangTool tool(*db, files);
    // Clang's own headers (intrinsics, stddef.h) from the clang it was built
    // against; warnings are the other analysers' business.
    tool.appendArgumentsAdjuster(tooling::getInsertArgumentAdjuster(
        {"-w", "-resource-dir=" CLANG_RESOURCE_DIR}, tooling::ArgumentInsertPosition::END));
    Findings found;
    Factory factory(opt, found);
    if (tool.run(&factory) != 0) {
        llvm::errs() << "check-callbacks: a file did not parse (above): it cannot be judged\n";
        return 2;
    }
    if (found.files != files.size()) {
        llvm::errs() << "check-callbacks: judged " << found.files << " of " << files.size() << " files\n";
        return 2;
    }

    std::set<std::string> lines;
    for (const auto& [key, way] : found.waysIn) {
        const auto verdict = found.verdicts.find(key);
        if (verdict == found.verdicts.end()) {
            lines.insert(way.first.file + ":" + std::to_string(way.first.line) + ": " + way.first.name +
                         ": a way in (" + way.how + ") whose definition is in no file judged");
        } else if (!verdict->second.why.empty()) {
            const Place& p = verdict->second.where;
            lines.insert(p.file + ":" + std::to_string(p.line) + ": " + p.name + ": a way in (" + way.how +
                         ") that does not keep what it throws: " + verdict->second.why);
        }
    }
    for (const std::string& line : lines) llvm::outs() << line << "\n";
    llvm::errs() << "check-callbacks: " << found.files << " files, " << found.waysIn.size() << " ways in, "
                 << lines.size() << " not guarded\n";
    return lines.empty() ? 0 : 1;
}
