// The JSON reader over a 10 MB text of the shapes scripts and data exports hold (objects with
// quoted and bare keys, texts with escapes and accents, decimal numbers, nested lists, comments),
// and the script evaluator over a long script. The reader's rate is printed as MB/s of UTF-8 text.
//   build/benchmarks/jsonscript_benchmarks [--benchmark_filter=Read]

#include <benchmark/benchmark.h>

#include <QString>

#include "jsonscript/json.h"
#include "jsonscript/json_script.h"
#include "jsonscript/string_builder.h"

using namespace jsonscript;

namespace {

QString Record(int i)
{
    return QStringLiteral(
               "{\"cuenta\": \"%1\", razon: 'Cliente N\\u00ba %1 \\\"S.A.\\\"', \"saldo\": %2.%3, "
               "\"limite\": 1.5e4, activo: %4, nota: null, /* vencimientos */ \"cuotas\": [%5, %6, 12.25, "
               "-3], "
               "\"direccion\": {calle: 'Av. Córdoba', numero: %1, 'piso': \"3\\n\\tB\"}}")
        .arg(i, 6, 10, QLatin1Char('0'))
        .arg(i * 37 % 100000)
        .arg(i % 100, 2, 10, QLatin1Char('0'))
        .arg(i % 3 ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(i % 17)
        .arg(i % 1000);
}

// About `megabytes` MB of UTF-8: a list of records, one per line.
const QString& Text(int megabytes)
{
    static QString text;
    if (text.isEmpty()) {
        text = QStringLiteral("[\n");
        qsizetype bytes = 0;
        for (int i = 0; bytes < qsizetype(megabytes) * 1000 * 1000; ++i) {
            // No comma after the last element: the reader takes what follows a comma as an element.
            const QString r = (i > 0 ? QStringLiteral(",\n") : QString()) + Record(i);
            bytes += r.toUtf8().size();
            text += r;
        }
        text += QStringLiteral("\n]\n");
    }
    return text;
}

void BM_ReadJson10MB(benchmark::State& state)
{
    const QString& text = Text(10);
    const qint64 utf8Bytes = text.toUtf8().size();
    for (auto _ : state) {
        const jsonscript::Value v = jsonscript::JSON::ParseJson(text);
        if (!jsonscript::JSON::ParserErrorText().isEmpty())
            state.SkipWithError("faults in the benchmark text");
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * utf8Bytes);
    state.counters["MB/s"] =
        benchmark::Counter(double(state.iterations()) * double(utf8Bytes) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadJson10MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EvalScript(benchmark::State& state)
{
    QString script = QStringLiteral("[");
    for (int i = 0; i < 10000; ++i) {
        script += QStringLiteral(
                      "{set: {name: 'v%1', value: 'x%1'}}, {if: {value1: {get: {name: 'v%1'}}, value2: "
                      "'x%1', type: "
                      "'eq', true: 'ok', false: 'no'}}, {Mail: {to: 'a%1@b', asunto: 'Saldo'}}, ")
                      .arg(i);
    }
    script += QStringLiteral("'.']");
    cJSONScript evaluator(std::make_shared<jsonscript::PlatformScriptDialogs>());
    for (auto _ : state) benchmark::DoNotOptimize(evaluator.Eval(script));
    state.SetBytesProcessed(state.iterations() * script.toUtf8().size());
}
BENCHMARK(BM_EvalScript)->Unit(benchmark::kMillisecond);

void BM_StringBuilderAppend(benchmark::State& state)
{
    const QString piece = QStringLiteral("línea de salida, ");
    for (auto _ : state) {
        cStringBuilder sb;
        for (int i = 0; i < 100000; ++i) sb.Append(piece);
        benchmark::DoNotOptimize(sb.toString());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_StringBuilderAppend)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
