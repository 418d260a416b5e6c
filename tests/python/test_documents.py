"""Scenario and campaign files through the package give what the tool prints:
fix (scenarios and campaigns, with the tool's options), GeoJSON, simulate and
Monte Carlo, equal as JSON; every bad input of the tool's own tests fails with
the tool's one-line message; dicts stand for files."""

import json
import warnings

import pytest

import tuka
from conftest import EXAMPLES, SOURCE_DIR, run_tool, tool_error, tool_json

MEASURED = sorted(EXAMPLES.glob("scenarios/*_measured.json")) + sorted(
    EXAMPLES.glob("campaigns/*_measured.json"))
BAD_INPUT = sorted((SOURCE_DIR / "tests/tuka/cli/bad_input").glob("*.json"))


@pytest.mark.parametrize("path", MEASURED, ids=lambda p: p.name)
def test_fix_is_what_the_tool_prints(path):
    assert tuka.fix(path) == tool_json("fix", path, "--json")


@pytest.mark.parametrize("options, arguments", [
    (dict(window="specified"), ["--window", "specified"]),
    (dict(window=12.5), ["--window", "12.5"]),
    (dict(height=800.0), ["--height", "800"]),
])
def test_fix_options_are_the_tools(options, arguments):
    path = EXAMPLES / "scenarios/two_satellites_measured.json"
    assert tuka.fix(path, **options) == tool_json("fix", path, "--json", *arguments)


def test_campaign_fusion_options_are_the_tools():
    path = SOURCE_DIR / "tests/tuka/cli/campaign_with_outlier.json"
    assert tuka.fix(path, outlier_threshold=2.5, drop_outliers=True) == tool_json(
        "fix", path, "--json", "--outlier-threshold", "2.5", "--drop-outliers")


@pytest.mark.parametrize("name, window", [("two_satellites_measured.json", "auto"),
                                          ("one_satellite_measured.json", "specified")])
def test_lines_are_what_the_tool_prints(name, window):
    path = EXAMPLES / "scenarios" / name
    assert tuka.lines(path, window=window) == tool_json("lines", path, "--json", "--window",
                                                        window)


def test_coverage_sites_make_the_tools_table():
    path = EXAMPLES / "scenarios/two_satellites_measured.json"
    sites = tuka.coverage(path, step=10, threads=2)
    status, out, _ = run_tool("coverage", path, "--step", "10")
    assert status == 0
    total = next(line for line in out.splitlines() if line.split()[:1] == ["all"]).split()
    n = len(sites)
    share = lambda window, kinds: f"{100 * sum(s[window] in kinds for s in sites) / n:.1f}"
    assert total == ["all", str(n), share("specified", ("recovered", "ambiguous")), "%",
                     share("specified", ("ambiguous",)), "%", share("auto", ("recovered", "ambiguous")),
                     "%", share("auto", ("ambiguous",)), "%"]
    # With noise, a predicted CEP95 wherever the auto window recovers the emitter.
    assert all((s["cep95Km"] is not None) == (s["auto"] != "notRecovered") for s in sites)


def test_a_dict_fixes_as_its_file():
    path = EXAMPLES / "scenarios/two_satellites_measured.json"
    document = json.loads(path.read_text())
    assert tuka.fix(document) == tuka.fix(path)
    assert tuka.read_scenario(document) == tuka.read_scenario(path)


@pytest.mark.parametrize("path", BAD_INPUT, ids=lambda p: p.name)
def test_bad_input_fails_with_the_tools_message(path):
    status, out, err = run_tool("fix", path, "--json")
    if status == 0:  # bad for another command only
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", tuka.TukaWarning)
            assert tuka.fix(path) == json.loads(out)
        return
    message = tool_error("fix", path, "--json")
    with pytest.raises(tuka.InputError) as raised:
        tuka.fix(path)
    assert str(raised.value) == message
    assert isinstance(raised.value, ValueError)


def test_the_tools_warnings_are_python_warnings(tmp_path):
    # Elements far from their epoch: the tool warns on standard error.
    scenario = json.loads((EXAMPLES / "scenarios/two_satellites_tle.json").read_text())
    scenario["at"] = "2027-06-01T00:00:00Z"
    path = tmp_path / "stale.json"
    path.write_text(json.dumps(scenario))
    (tmp_path / "satellites.tle").write_text((EXAMPLES / "scenarios/satellites.tle").read_text())
    simulated = tmp_path / "measured.json"
    assert run_tool("simulate", path, "-o", simulated)[0] == 0
    status, out, err = run_tool("fix", simulated, "--json")
    assert status == 0 and "tuka: warning:" in err
    with pytest.warns(tuka.TukaWarning) as caught:
        assert tuka.fix(simulated) == json.loads(out)
    assert [f"tuka: warning: {w.message}" for w in caught] == [
        line for line in err.splitlines() if line.startswith("tuka: warning:")]


@pytest.mark.parametrize("path", [EXAMPLES / "scenarios/two_satellites_measured.json",
                                  EXAMPLES / "scenarios/one_satellite_measured.json",
                                  EXAMPLES / "campaigns/geo_drift_measured.json"],
                         ids=lambda p: p.name)
def test_geojson_is_the_tools_map(path, tmp_path):
    out = tmp_path / "map.geojson"
    assert run_tool("fix", path, "--geojson", out)[0] == 0
    assert tuka.geojson(path) == json.loads(out.read_text())


@pytest.mark.parametrize("path", [EXAMPLES / "scenarios/two_satellites.json",
                                  EXAMPLES / "scenarios/one_satellite_tle.json",
                                  EXAMPLES / "campaigns/mixed.json"], ids=lambda p: p.name)
def test_simulate_is_what_the_tool_writes(path):
    assert tuka.simulate(path) == tool_json("simulate", path)


def test_montecarlo_is_what_the_tool_prints():
    path = EXAMPLES / "scenarios/two_satellites_measured.json"
    expected = tool_json("montecarlo", path, "--json", "--trials", "300", "--seed", "5")
    # The trials' outcomes do not depend on the threads that run them.
    assert tuka.montecarlo(path, trials=300, seed=5, threads=2) == expected


def test_a_scenario_is_written_as_the_tool_reads_it(tmp_path):
    source = EXAMPLES / "scenarios/one_satellite_measured.json"
    document = tuka.read_scenario(source)
    written = tmp_path / "copy.json"
    tuka.write_scenario(document, written)
    assert tuka.read_scenario(written) == document
    assert tuka.fix(written) == tuka.fix(source)
    document["s1"] = "nowhere"
    with pytest.raises(tuka.InputError, match=r'copy.json: field "s1"'):
        tuka.write_scenario(document, written)
    assert tuka.read_scenario(written)["s1"] != "nowhere"  # left as it was
