// The subcommands of tuka. Each Add...Command adds its subcommand, with its
// options, to the tool's command line and returns what runs it once the
// arguments are parsed: it reads the scenario, calls the tool's libraries,
// prints its result on standard output and returns the exit status. Bad
// input surfaces as InputError.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

namespace tuka_tool {

struct Command {
  CLI::App* subcommand = nullptr;
  std::function<int()> run;
};

// tuka fix FILE [--json] [--geojson F] [--kml F] [--svg F] [--html F] [--window W]
Command AddFixCommand(CLI::App& tuka);

// tuka lines FILE [--json] [--geojson F] [--kml F] [--svg F] [--html F] [--window W]
Command AddLinesCommand(CLI::App& tuka);

// tuka simulate FILE [--output F]
Command AddSimulateCommand(CLI::App& tuka);

// tuka montecarlo FILE [--trials N] [--threads N] [--svg F] [--html F]
//                [--window W] [--seed N] [--json]; exit status 1 when no
//                trial fixes near the truth.
Command AddMonteCarloCommand(CLI::App& tuka);

// tuka coverage FILE [--step DEG] [--threads N] [--svg F] [--html F]
Command AddCoverageCommand(CLI::App& tuka);

// tuka ephemeris TLEFILE --at T [--to T --step S] [--satellite SEL] [--json]
//                [--dut1 S] [--xp AS] [--yp AS]
Command AddEphemerisCommand(CLI::App& tuka);

// tuka measure FIRST SECOND | --carrier RECORDING... [options]
Command AddMeasureCommand(CLI::App& tuka);

// tuka pairs CATALOGUE --target SEL --at T --region LATMIN,LATMAX,LONMIN,LONMAX
//            --station LON,LAT[,H]... --freq-target HZ --tdoa-sigma S --fdoa-sigma HZ
//            [--json] [options]
Command AddPairsCommand(CLI::App& tuka);

// tuka demo [--out DIR] [--window W] [--recordings]
Command AddDemoCommand(CLI::App& tuka);

// tuka report FILE -o HTML [--pdf PDF] [--window W] [--height M]
//             [--target FIRST SECOND] [--reference FIRST SECOND] [--bandwidth HZ];
//             `argv`, the whole command line, is what the page says was run.
Command AddReportCommand(CLI::App& tuka, const std::vector<std::string>& argv);

}  // namespace tuka_tool
