"""Fleet runs on a Dask LocalCluster of two worker processes give the same
results, in the same order, as a serial run: fixes of scenario and campaign
files (a bad one among them), measure-and-fix jobs, an accuracy study; and
their table and GeoJSON."""

import csv
import json

import pytest

import tuka
import tuka.fleet
from conftest import EXAMPLES, run_tool

distributed = pytest.importorskip("distributed")


@pytest.fixture(scope="module")
def client():
    # Processes, as on a real cluster: each worker imports the package itself.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as c:
            yield c


@pytest.fixture(scope="module")
def batch(tmp_path_factory):
    """Scenario files of emitters across the satellites' view, measured with
    noise; a campaign; a file that is not a scenario."""
    folder = tmp_path_factory.mktemp("batch")
    base = json.loads((EXAMPLES / "scenarios/two_satellites.json").read_text())
    paths = []
    for k, (lon, lat) in enumerate([(104, 22), (95, 5), (120, 35), (130, -10), (100, 45)]):
        scenario = dict(base, truth={"lon": lon, "lat": lat, "height": 0.0},
                        noise={"tdoa": 2e-7, "fdoa": 0.01, "seed": k + 1})
        path = folder / f"emitter{k}.json"
        path.write_text(json.dumps(scenario))
        measured = folder / f"emitter{k}_measured.json"
        assert run_tool("simulate", path, "-o", measured)[0] == 0
        paths.append(measured)
    bad = folder / "bad.json"
    bad.write_text('{"sat1": 1}')
    return paths + [EXAMPLES / "campaigns/geo_drift_measured.json", bad]


def test_fixes_on_the_cluster_are_the_serial_ones(client, batch):
    serial = tuka.fleet.fix(batch, client="serial", on_error="record")
    assert serial[:-1] == [tuka.fix(p) for p in batch[:-1]]
    with pytest.raises(tuka.InputError) as raised:
        tuka.fix(batch[-1])
    assert serial[-1] == {"failure": str(raised.value)}
    assert tuka.fleet.fix(batch, client=client, on_error="record") == serial
    rows = tuka.fleet.table(batch, serial)
    assert [r["input"] for r in rows] == [str(p) for p in batch]
    assert [r["kind"] for r in rows] == ["twoSatellites"] * 5 + ["campaign", "failure"]
    # Every emitter found inside its predicted 95 % ellipse.
    assert all(r["toTruthKm"] < r["a95Km"] for r in rows[:6])
    with pytest.raises(tuka.InputError):
        tuka.fleet.fix(batch, client=client)
    # A scheduler's address, as for a real cluster; and a LocalCluster of the call's own.
    assert tuka.fleet.fix(batch[:3], client=client.scheduler.address) == serial[:3]
    assert tuka.fleet.fix(batch[:3], workers=2) == serial[:3]


def test_table_and_geojson_files(batch, tmp_path):
    results = tuka.fleet.fix(batch, client="serial", on_error="record")
    rows = tuka.fleet.table(batch, results)
    tuka.fleet.write_table(rows, tmp_path / "fixes.csv")
    with open(tmp_path / "fixes.csv", newline="") as f:
        read = list(csv.DictReader(f))
    assert [r["input"] for r in read] == [r["input"] for r in rows]
    assert float(read[0]["lon"]) == rows[0]["lon"]
    collection = tuka.fleet.geojson(batch, results)
    inputs = [f["properties"]["input"] for f in collection["features"]]
    # fix1 and, where found, fix2 of each scenario; the campaign's fused fix; none of the bad.
    assert set(inputs) == {str(p) for p in batch[:-1]}
    fused = [f for f in collection["features"] if f["properties"]["candidate"] == "fused"]
    assert fused[0]["geometry"]["coordinates"] == [results[5]["fix"]["lon"],
                                                    results[5]["fix"]["lat"]]


def test_measure_and_fix_jobs_and_a_study(client, tmp_path):
    iq = tmp_path / "iq"
    iq.mkdir()
    assert run_tool("simulate", EXAMPLES / "scenarios/two_satellites.json", "--iq", iq,
                    "--threads", "2", "-o", iq / "scenario.json")[0] == 0
    job = {"scenario": iq / "scenario.json",
           "reference": [iq / "sat1", iq / "sat2"], "target": [iq / "sat1", iq / "sat2"],
           "reference_options": {"center": 3.95e9, "bandwidth": 200e3},
           "target_options": {"center": 3.9e9, "bandwidth": 200e3}}
    jobs = [job, dict(job, fix_options={"window": "specified"})]
    serial = [tuka.fleet.run_job(j) for j in jobs]
    assert tuka.fleet.measure_and_fix(jobs, client=client) == serial
    assert serial[0]["measurements"]["target"] == tuka.measure(iq / "sat1", iq / "sat2",
                                                               center=3.9e9, bandwidth=200e3)

    scenarios = [EXAMPLES / "scenarios/two_satellites_measured.json",
                 EXAMPLES / "scenarios/one_satellite_measured.json"]
    serial = tuka.fleet.study(scenarios, trials=200, seed=3, client="serial")
    assert tuka.fleet.study(scenarios, trials=200, seed=3, client=client) == serial
    assert serial[0] == tuka.montecarlo(scenarios[0], trials=200, seed=3)
    rows = tuka.fleet.table(scenarios, serial)
    assert rows[0]["kind"] == "montecarlo twoSatellites" and rows[0]["inside95"] > 0.85

    covered = tuka.fleet.coverage(scenarios, step=15, client="serial")
    assert tuka.fleet.coverage(scenarios, step=15, client=client) == covered
    assert covered[0]["sites"] == tuka.coverage(scenarios[0], step=15)
    assert tuka.fleet.table(scenarios, covered)[1]["autoRecovered"] == covered[1]["autoRecovered"]
